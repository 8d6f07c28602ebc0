#include "points/ExtraPoints.h"

#include <algorithm>

#include "base/Text.h"
#include "points/Schema.h"

namespace tesvo {

namespace {
constexpr int64_t kPointsForMarriage = 4;
constexpr int64_t kPointsForSpouseNearby = 4;
constexpr int64_t kPointsPerChild = 4;
} // namespace

int32_t ExtraPointsFor(const ExtraPointsInput& input) {
    const int64_t points = (input.married ? kPointsForMarriage : 0) +
                           (input.withSpouse ? kPointsForSpouseNearby : 0) +
                           kPointsPerChild * int64_t{input.kids};
    // An absurd number of children must not wrap round to negative points.
    return static_cast<int32_t>(std::min<int64_t>(points, INT32_MAX));
}

ExtraPointsInput ReadExtraPoints(XmlElement* teacher) {
    ExtraPointsInput input;
    // Read in this order so that missing ones are appended as married, kids, syn.
    input.married = ReadIntCreating(teacher, kMarried) != 0;
    // A hand-edited negative count is no children (not its unsigned bit pattern,
    // which would give billions of points).
    const int32_t kids = ReadIntCreating(teacher, kKids);
    input.kids = kids > 0 ? static_cast<uint32_t>(kids) : 0;
    input.withSpouse = ReadIntCreating(teacher, kSpouse) != 0;
    return input;
}

void WriteExtraPoints(XmlElement* teacher, const ExtraPointsInput& input) {
    WriteText(teacher, kMarried, input.married ? "1" : "0");
    WriteText(teacher, kSpouse, input.withSpouse ? "1" : "0");
    WriteText(teacher, kKids, FormatUnsigned(input.kids));
}

int32_t ComputeExtraPoints(XmlElement* teacher) {
    if (!teacher)
        return 0;
    return ExtraPointsFor(ReadExtraPoints(teacher));
}

uint32_t ParseChildrenCount(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return ParseDigits(text).value_or(0);
}

int32_t ConfirmExtraPoints(XmlElement* teacher, bool married, std::string_view kidsText,
                           bool withSpouse) {
    ExtraPointsInput input;
    input.married = married;
    input.kids = ParseChildrenCount(kidsText);
    input.withSpouse = withSpouse;
    WriteExtraPoints(teacher, input);
    return ExtraPointsFor(input);
}

} // namespace tesvo
