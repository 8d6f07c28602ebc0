#pragma once
// What the data file holds: teachers (children of the root), their periods
// (children of a teacher) and units (children of a period), all found by position;
// element names are never checked.
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/Xml.h"

namespace tesvo {

// Attribute names.
inline constexpr std::string_view kName = "n"; // teacher name, period year
inline constexpr std::string_view kMarried = "married";
inline constexpr std::string_view kKids = "kids";
inline constexpr std::string_view kSpouse = "syn";
inline constexpr std::string_view kType = "t";
inline constexpr std::string_view kSchool = "s";
inline constexpr std::string_view kMonths = "m";
inline constexpr std::string_view kDays = "d";
inline constexpr std::string_view kPresence = "p";
inline constexpr std::string_view kUnitPoints = "tesvo";

// Child `index` of `parent`, or nullptr (also for a null parent).
XmlElement* ChildAt(const XmlElement* parent, size_t index);
inline XmlElement* TeacherAt(const XmlDocument& doc, size_t index) {
    return ChildAt(doc.GetRoot(), index);
}

// The unescaped value of an attribute; empty text when it is missing (nothing is created).
std::string ReadText(const XmlElement* element, std::string_view name);
// The integer value of an attribute; a missing attribute is appended with empty text
// first, so that it reaches the data file.
int32_t ReadIntCreating(XmlElement* element, std::string_view name);
// Sets an attribute's text, appending the attribute when missing.
void WriteText(XmlElement* element, std::string_view name, std::string_view text);

} // namespace tesvo
