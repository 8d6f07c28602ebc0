#pragma once
// The school catalogue: prefectures (elements `a` under the root, named by `n`), each
// holding its schools (elements `s` with the name `n` and the hardship points `m`).
// The program carries a built-in catalogue; a school office can put the current
// official list beside the data file as "schools.xml" and the unit editor uses that
// one instead.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "xml/Xml.h"

namespace tesvo {

// A prefecture element, and the attributes of prefectures and schools.
inline constexpr std::string_view kPrefectureElement = "a";
inline constexpr std::string_view kCatalogueName = "n";
inline constexpr std::string_view kCataloguePoints = "m";

// The name of the replacement catalogue in the data folder.
inline constexpr std::string_view kCatalogueFileName = "schools.xml";

// Parses catalogue bytes as an XML document. Text that is not well-formed still gives
// a document, perhaps without a root or prefectures, as the reader makes of it.
std::unique_ptr<XmlDocument> ParseCatalogue(std::string_view bytes);

// A document counts as a catalogue when it has a root holding at least one prefecture
// element `a`; anything else dropped in as "schools.xml" (another XML file, a broken
// download) must not replace the built-in list.
bool IsCatalogue(const XmlDocument& document);

// The catalogue the unit editor uses: "schools.xml" in the data folder when it loads
// as a catalogue, otherwise the built-in bytes; nullptr when neither is available.
std::unique_ptr<XmlDocument> LoadCatalogue(const std::filesystem::path& dataFolder,
                                           std::optional<std::string_view> builtIn);

} // namespace tesvo
