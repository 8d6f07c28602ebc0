/*
 * Checks the document helpers the points code uses: TeacherAt and ChildAt pick elements by
 * position whatever their tag and return null past the end or for a null parent, ReadText
 * unescapes without creating anything, ReadIntCreating reads a leading decimal and appends a
 * missing attribute as empty, and WriteText sets or appends. The last two tests show that
 * CalculateTeacher and ComputeExtraPoints leave newly appended empty attributes on the document,
 * which SaveToString then writes out.
 */
#include "points/Schema.h"

#include <gtest/gtest.h>

#include "points/Calculation.h"
#include "points/ExtraPoints.h"

namespace tesvo {
namespace {

// Names only, in document order, for checking which attributes exist and where.
std::vector<std::string> AttributeNames(const XmlElement* element) {
    std::vector<std::string> names;
    for (const XmlAttribute* attribute : element->Attributes())
        names.push_back(attribute->GetName());
    return names;
}

TEST(Schema, ChildrenAreFoundByPositionWhateverTheirNames) {
    XmlDocument doc("<root><u n=\"A\"/><other n=\"B\"><x n=\"2010\"/></other></root>",
                    XmlDocument::FromText);
    EXPECT_EQ(ReadText(TeacherAt(doc, 0), kName), "A");
    EXPECT_EQ(ReadText(TeacherAt(doc, 1), kName), "B");
    EXPECT_EQ(ReadText(ChildAt(TeacherAt(doc, 1), 0), kName), "2010");
    EXPECT_EQ(TeacherAt(doc, 2), nullptr);
    EXPECT_EQ(ChildAt(TeacherAt(doc, 0), 0), nullptr);
    EXPECT_EQ(ChildAt(nullptr, 0), nullptr);
}

TEST(Schema, ReadTextUnescapesAndCreatesNothing) {
    XmlDocument doc("<root><u n=\"Α &amp; Β &lt;1&gt;\"/></root>", XmlDocument::FromText);
    XmlElement* teacher = TeacherAt(doc, 0);
    EXPECT_EQ(ReadText(teacher, kName), "Α & Β <1>");
    EXPECT_EQ(ReadText(teacher, kMarried), "");
    EXPECT_EQ(ReadText(nullptr, kName), "");
    EXPECT_EQ(AttributeNames(teacher), std::vector<std::string>{"n"});
}

TEST(Schema, ReadIntCreatingReadsDecimalsAndAppendsMissingAttributes) {
    // " -12x" reads as -12, skipping the space and stopping at x; 99999999999 is held at
    // 2147483647; "yes" has no digits and gives 0; the absent x is appended empty and read as 0.
    XmlDocument doc("<root><u n=\"A\" married=\" -12x\" kids=\"99999999999\" syn=\"yes\"/></root>",
                    XmlDocument::FromText);
    XmlElement* teacher = TeacherAt(doc, 0);
    EXPECT_EQ(ReadIntCreating(teacher, kMarried), -12);
    EXPECT_EQ(ReadIntCreating(teacher, kKids), 2147483647);
    EXPECT_EQ(ReadIntCreating(teacher, kSpouse), 0);
    EXPECT_EQ(ReadIntCreating(teacher, "x"), 0);
    EXPECT_EQ(AttributeNames(teacher),
              (std::vector<std::string>{"n", "married", "kids", "syn", "x"}));
    EXPECT_EQ(teacher->FindAttribute("x")->GetValue(), "");
}

TEST(Schema, WriteTextSetsOrAppends) {
    XmlDocument doc("<root><u n=\"A\" kids=\"1\"/></root>", XmlDocument::FromText);
    XmlElement* teacher = TeacherAt(doc, 0);
    WriteText(teacher, kKids, "3");
    // A quote inside the value must come back unchanged from ReadText.
    WriteText(teacher, kMarried, "a\"b");
    EXPECT_EQ(AttributeNames(teacher), (std::vector<std::string>{"n", "kids", "married"}));
    EXPECT_EQ(ReadText(teacher, kKids), "3");
    EXPECT_EQ(ReadText(teacher, kMarried), "a\"b");
}

TEST(Schema, CalculationCreatesMissingUnitAndPeriodAttributesThatAreSaved) {
    // The period has no n and the unit lacks d and tesvo, so the calculation has to append them
    // empty.
    XmlDocument doc("<root><u n=\"A\"><y><test t=\"T\" s=\"S\" m=\"5\" p=\"5\"/></y></u></root>",
                    XmlDocument::FromText);
    TeacherResult result;
    CalculateTeacher(TeacherAt(doc, 0), result);
    const XmlElement* period = ChildAt(TeacherAt(doc, 0), 0);
    EXPECT_EQ(AttributeNames(period), std::vector<std::string>{"n"});
    EXPECT_EQ(AttributeNames(period->Child(0)),
              (std::vector<std::string>{"t", "s", "m", "p", "d", "tesvo"}));
    // The unit computes as if the days were 0.
    EXPECT_EQ(result[0].units[0].service, static_cast<float>(2.5 * 5 / 12));
    // Saving shows the appended attributes with empty values, in the order they were added.
    const std::string saved = doc.SaveToString();
    EXPECT_NE(saved.find("<y n=\"\">"), std::string::npos) << saved;
    EXPECT_NE(saved.find("m=\"5\" p=\"5\" d=\"\" tesvo=\"\""), std::string::npos) << saved;
}

TEST(Schema, ExtraPointsCreateTheTeacherAttributesThatAreSaved) {
    XmlDocument doc("<root><u n=\"A\" other=\"1\"/></root>", XmlDocument::FromText);
    // other=1 shows that the three attributes are appended after whatever the teacher already
    // holds.
    EXPECT_EQ(ComputeExtraPoints(TeacherAt(doc, 0)), 0);
    EXPECT_EQ(AttributeNames(TeacherAt(doc, 0)),
              (std::vector<std::string>{"n", "other", "married", "kids", "syn"}));
    const std::string saved = doc.SaveToString();
    EXPECT_NE(saved.find("<u n=\"A\" other=\"1\" married=\"\" kids=\"\" syn=\"\"/>"),
              std::string::npos)
        << saved;
}

} // namespace
} // namespace tesvo
