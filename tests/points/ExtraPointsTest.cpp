/*
 * Checks how extra points come from a teacher's married, kids and syn attributes: 4 for marriage,
 * 4 for serving with a spouse and 4 per child, held at the largest int32_t value instead of
 * overflowing. ExtraPointsFor works on a ready input, ReadExtraPoints and ComputeExtraPoints read
 * the attributes and append any missing ones as empty, and ConfirmExtraPoints writes dialog values
 * back and returns the new total. ParseChildrenCount is the strict reader for the typed children
 * text. Each test builds a one-teacher document and compares attributes as ordered name and value
 * pairs.
 */
#include "points/ExtraPoints.h"

#include <gtest/gtest.h>

#include <tuple>

#include "points/Schema.h"

namespace tesvo {
namespace {

// Wraps the tag in a root so TeacherAt(*doc, 0) returns it.
std::unique_ptr<XmlDocument> DocumentWith(const std::string& teacherTag) {
    return std::make_unique<XmlDocument>("<root>" + teacherTag + "</root>", XmlDocument::FromText);
}

std::vector<std::pair<std::string, std::string>> Attributes(const XmlElement* element) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const XmlAttribute* attribute : element->Attributes())
        pairs.emplace_back(attribute->GetName(), attribute->GetValue());
    return pairs;
}

TEST(ExtraPoints, FourForMarriageFourForTheSpouseFourPerChild) {
    // Each case is married, kids, spouse and the expected points; for example true, 3, true gives
    // 4 + 12 + 4 = 20, and 536870911 children give 2147483644, the largest multiple of 4 that
    // fits.
    const std::tuple<bool, uint32_t, bool, int32_t> cases[] = {
        {false, 0, false, 0},
        {true, 0, false, 4},
        {false, 0, true, 4},
        {true, 2, false, 12},
        {true, 3, true, 20},
        {false, 536870911, false, 2147483644},
        // Beyond the integer range the points stay at the largest value, never negative.
        {true, 536870911, true, 2147483647},
        {false, 4294967295u, false, 2147483647},
    };
    for (const auto& [married, kids, spouse, expected] : cases) {
        EXPECT_EQ(ExtraPointsFor({married, kids, spouse}), expected)
            << married << " " << kids << " " << spouse;
    }
}

TEST(ExtraPoints, ComputedFromTheStoredIntegerValues) {
    // Stored values are read as leading decimals: in the fourth case married -1 is nonzero (4),
    // kids is 0 and syn " 7" skips the space and is nonzero (4), total 8; in the fifth, kids 007
    // is 7 (28) plus the spouse's 4 makes 32.
    const std::tuple<const char*, const char*, const char*, int32_t> cases[] = {
        {"1", "2", "0", 12},  // married with two children
        {"2", "0", "0", 4},   // any value but 0 counts
        {"yes", "0", "0", 0}, // no leading digits read as 0
        {"-1", "0", " 7", 8}, {"0", "007", "1", 32},
        {"", "", "", 0},      {"1", "99999999999", "0", 2147483647},
    };
    for (const auto& [married, kids, spouse, expected] : cases) {
        auto doc = DocumentWith(std::string("<u n=\"A\" married=\"") + married + "\" kids=\"" +
                                kids + "\" syn=\"" + spouse + "\"/>");
        EXPECT_EQ(ComputeExtraPoints(TeacherAt(*doc, 0)), expected)
            << married << "|" << kids << "|" << spouse;
    }
}

// Only the missing attributes are appended, as empty strings after the existing ones; empty reads
// as false or 0, while syn 1 reads as serving with a spouse.
TEST(ExtraPoints, ReadingCreatesMissingAttributesEmptyInOrder) {
    auto doc = DocumentWith("<u n=\"A\" syn=\"1\"/>");
    XmlElement* teacher = TeacherAt(*doc, 0);
    const ExtraPointsInput input = ReadExtraPoints(teacher);
    EXPECT_FALSE(input.married);
    EXPECT_EQ(input.kids, 0u);
    EXPECT_TRUE(input.withSpouse);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Attributes(teacher),
              (Pairs{{"n", "A"}, {"syn", "1"}, {"married", ""}, {"kids", ""}}));

    // A teacher with none of them gets all three appended in the order married, kids, syn, and a
    // null teacher yields 0.
    auto fresh = DocumentWith("<u n=\"B\"/>");
    EXPECT_EQ(ComputeExtraPoints(TeacherAt(*fresh, 0)), 0);
    EXPECT_EQ(Attributes(TeacherAt(*fresh, 0)),
              (Pairs{{"n", "B"}, {"married", ""}, {"kids", ""}, {"syn", ""}}));
    EXPECT_EQ(ComputeExtraPoints(nullptr), 0);
}

// A hand-edited negative count is no children: never billions of points.
TEST(ExtraPoints, NegativeChildrenCountAsNone) {
    // Each negative text reads as zero children, leaving only the 4 for marriage.
    for (const char* kids : {"-1", "-2147483648", "-99999999999"}) {
        auto doc = DocumentWith(std::string("<u n=\"A\" married=\"1\" kids=\"") + kids +
                                "\" syn=\"0\"/>");
        EXPECT_EQ(ReadExtraPoints(TeacherAt(*doc, 0)).kids, 0u) << kids;
        EXPECT_EQ(ComputeExtraPoints(TeacherAt(*doc, 0)), 4) << kids;
    }
}

TEST(ExtraPoints, ConfirmWritesOntoTheExistingAttributesKeepingTheirOrder) {
    // married 2 and the unrelated x show that existing attributes are overwritten in place and x
    // stays last.
    auto doc = DocumentWith("<u n=\"A\" married=\"2\" kids=\"5\" syn=\"\" x=\"y\"/>");
    XmlElement* teacher = TeacherAt(*doc, 0);
    // Unmarried, 3 children, with spouse: 12 + 4 = 16. The second call passes an empty children
    // text, stored as 0, so only marriage counts.
    EXPECT_EQ(ConfirmExtraPoints(teacher, false, "3", true), 16);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Attributes(teacher),
              (Pairs{{"n", "A"}, {"married", "0"}, {"kids", "3"}, {"syn", "1"}, {"x", "y"}}));
    EXPECT_EQ(ConfirmExtraPoints(teacher, true, "", false), 4);
    EXPECT_EQ(Attributes(teacher),
              (Pairs{{"n", "A"}, {"married", "1"}, {"kids", "0"}, {"syn", "0"}, {"x", "y"}}));
    EXPECT_EQ(ComputeExtraPoints(teacher), 4);
}

TEST(ExtraPoints, ConfirmOnATeacherWithoutThemAppendsMarriedSpouseChildren) {
    auto doc = DocumentWith("<u n=\"A\"/>");
    XmlElement* teacher = TeacherAt(*doc, 0);
    // Here the appended order is married, syn, kids, unlike the reading order; the text 0012 is
    // stored as 12, giving 4 + 48 + 4 = 56.
    EXPECT_EQ(ConfirmExtraPoints(teacher, true, "0012", true), 56);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Attributes(teacher),
              (Pairs{{"n", "A"}, {"married", "1"}, {"syn", "1"}, {"kids", "12"}}));
}

TEST(ExtraPoints, ChildrenFieldReadAsUnsigned) {
    // Only digits with optional surrounding spaces are taken; a sign, trailing letters, a lone
    // space or a value above 4294967295 all give 0.
    const std::pair<const char*, uint32_t> cases[] = {
        {"", 0},           {"0", 0},
        {"3", 3},          {"007", 7},
        {" 12 ", 12},      {"4294967295", 4294967295u},
        {"4294967296", 0}, {"99999999999999999999", 0},
        {"12a", 0},        {"-1", 0},
        {"+3", 0},         {" ", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseChildrenCount(text), expected) << '"' << text << '"';
}

} // namespace
} // namespace tesvo
