#pragma once
// Extra points for family circumstances: 4 for being married, 4 for serving in the
// same area as the spouse, 4 per child.
#include <cstdint>
#include <string_view>

#include "xml/Xml.h"

namespace tesvo {

struct ExtraPointsInput {
    bool married = false;
    uint32_t kids = 0;
    bool withSpouse = false;
};

int32_t ExtraPointsFor(const ExtraPointsInput& input);

// Reads `married`, `kids`, `syn` (appending missing ones with empty text, in that order).
ExtraPointsInput ReadExtraPoints(XmlElement* teacher);
// What the dialog's "OK" writes: married, syn, kids, onto attributes that exist by now.
void WriteExtraPoints(XmlElement* teacher, const ExtraPointsInput& input);

// The compute-only form: the teacher's extra points, without any dialog. 0 for no teacher.
int32_t ComputeExtraPoints(XmlElement* teacher);

// The children field read as an unsigned decimal: digits only (blanks around them
// allowed), at most 4294967295; empty or unreadable text gives 0.
uint32_t ParseChildrenCount(std::string_view text);

// "OK" in the dialog: stores the two check boxes and the children field (married,
// syn, kids) and returns the new extra points.
int32_t ConfirmExtraPoints(XmlElement* teacher, bool married, std::string_view kidsText,
                           bool withSpouse);

} // namespace tesvo
