/*
 * Tests how XmlElement and XmlDocument are written back as text and saved to files. They cover
 * CRLF line ends, tab indentation by default or a spacing set with SetFormat, and where comments,
 * texts and CDATA sit among children. They also check that saved documents start with one fixed
 * declaration and that a data file survives a load and save byte for byte. The Save tests use a
 * scratch folder, checking the 1 or 0 results and that a failed save leaves the existing file
 * unchanged.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Files.h"
#include "xml/XmlTestSupport.h"

namespace tesvo {
namespace {

using test::Written;

// Every saved document begins with this declaration, whatever the loaded one said or whether it
// had a byte order mark.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

TEST(XmlWriter, NewDocumentIsTwoLines) {
    // Empty text gives a document whose root is an empty element named root.
    XmlDocument document("", XmlDocument::FromText);
    EXPECT_EQ(document.SaveToString(), kDeclaration + "\r\n<root/>\r\n");
}

TEST(XmlWriter, OneTagPerLineWithTabs) {
    XmlElement root;
    // AddChildFromText returns the new child, so the chained call nests y inside u, one tab
    // deeper.
    root.AddChildFromText("<u n=\"A\" />")->AddChildFromText("<y/>");
    EXPECT_EQ(Written(root), "<root>\r\n"
                             "\t<u n=\"A\">\r\n"
                             "\t\t<y/>\r\n"
                             "\t</u>\r\n"
                             "</root>\r\n");
    XmlElement unit(nullptr, "<test t=\"a\" m=\"10\" />");
    // Attributes keep their source order, and the space before "/>" in the source is not kept.
    EXPECT_EQ(Written(unit), "<test t=\"a\" m=\"10\"/>\r\n");
}

TEST(XmlWriter, ValuesAreWrittenInStoredForm) {
    XmlElement unit(nullptr, "<test />");
    unit.AddAttribute("s", "a<b & c &#937;");
    EXPECT_EQ(Written(unit), "<test s=\"a&lt;b &amp; c &#937;\"/>\r\n");
    std::string unescaped;
    // The fourth argument true writes values unescaped, so the character reference becomes its
    // UTF-8 bytes and < and & appear raw.
    WriteElement(unescaped, unit, 0, true, false);
    EXPECT_EQ(unescaped, "<test s=\"a<b & c \xCE\xA9\"/>\r\n");
}

TEST(XmlWriter, DepthAndFormatSetTheIndentation) {
    XmlElement element(nullptr, "<a/>");
    element.AddChildFromText("b");
    // With this format each level is three spaces, so depth 2 puts six before <a> and its child at
    // depth 3 gets nine.
    element.SetFormat({1, 3, 0});
    std::string out;
    WriteElement(out, element, 2);
    EXPECT_EQ(out, "      <a>\r\n         <b/>\r\n      </a>\r\n");
    out.clear();
    // Passing false leaves the children out, so a is written self-closed at depth 1, three spaces
    // in.
    WriteElement(out, element, 1, false);
    EXPECT_EQ(out, "   <a/>\r\n"); // without its children it is empty
}

TEST(XmlWriter, ChartFormatWritesALoneTextOnTheTagLine) {
    XmlDocument chart("", XmlDocument::FromText);
    chart.SetRoot(std::make_unique<XmlElement>(nullptr, "<chart/>"));
    XmlElement* series = chart.GetRoot()->AddChildFromText("<series name=\"Μόρια\" />");
    // A bare name works like a tag here, and text at position 0 goes before any child.
    series->AddChildFromText("value")->AddText("12.50", 0);
    series->AddChildFromText("<value />")->AddText("3 < 4", 0);
    chart.SetFormat({1, 2, 1});
    EXPECT_EQ(chart.SaveToString(), kDeclaration + "\r\n"
                                                   "<chart>\r\n"
                                                   "  <series name=\"Μόρια\">\r\n"
                                                   "    <value>12.50</value>\r\n"
                                                   "    <value>3 &lt; 4</value>\r\n"
                                                   "  </series>\r\n"
                                                   "</chart>\r\n");
}

TEST(XmlWriter, NoLineBreakFlagAlsoKeepsALoneTextInline) {
    XmlElement element(nullptr, "v");
    element.AddText("x", 0);
    // Tabs, the default, would indent nested lines, but with this flag set the lone text is still
    // written inline.
    element.SetFormat({0, 1, 0x0100});
    EXPECT_EQ(Written(element), "<v>x</v>\r\n");
}

TEST(XmlWriter, MixedContentGoesBeforeTheChildAtItsPosition) {
    XmlElement element(nullptr, "e");
    element.AddChildFromText("first");
    element.AddChildFromText("second");
    // Added in an order unlike the written one: within a position comments come before
    // texts before CDATA; after the last child comments, CDATA, then texts.
    element.AddCData("c1", 1);
    element.AddText("t1", 1);
    element.AddComment("k1", 1);
    element.AddText("t0", 0);
    // Position 9 is past both children, so t9 is written after the last child.
    element.AddText("t9", 9);
    element.AddCData("c9", 2);
    element.AddComment("k2", 2);
    element.AddComment("k0", 0);
    EXPECT_EQ(Written(element), "<e>\r\n"
                                "\t<!--k0-->\r\n"
                                "\tt0\r\n"
                                "\t<first/>\r\n"
                                "\t<!--k1-->\r\n"
                                "\tt1\r\n"
                                "\t<![CDATA[c1]]>\r\n"
                                "\t<second/>\r\n"
                                "\t<!--k2-->\r\n"
                                "\t<![CDATA[c9]]>\r\n"
                                "\tt9\r\n"
                                "</e>\r\n");
}

TEST(XmlWriter, CommentBetweenChildrenIsWrittenBackBetweenThem) {
    const std::string text =
        kDeclaration + "\r\n<root>\r\n\t<u/>\r\n\t<!-- x -->\r\n\t<u/>\r\n</root>\r\n";
    XmlDocument document(text, XmlDocument::FromText);
    // The comment keeps its place between the two u elements rather than moving to the end.
    EXPECT_EQ(document.SaveToString(), text);
}

TEST(XmlWriter, DataFileRoundTripIsByteIdentical) {
    const std::string original = test::ReadDataFile("xml-data-greek.xml");
    XmlDocument document(test::DataFile("xml-data-greek.xml"));
    EXPECT_EQ(document.SaveToString(), original);
    // Through a file, and once more from what was written.
    test::ScratchFolder folder;
    const auto copy = folder / "tesvo.xml";
    // Save returns 1 when the file was written.
    ASSERT_EQ(document.Save(copy), 1);
    EXPECT_EQ(ReadFileBytes(copy).value(), original);
    // Without a name, Save writes back to the file the document was read from.
    XmlDocument again(PathToUtf8(copy), XmlDocument::FromFile);
    ASSERT_EQ(again.Save(), 1);
    EXPECT_EQ(ReadFileBytes(copy).value(), original);
}

TEST(XmlWriter, ByteOrderMarkAndOldDeclarationAreNotWrittenBack) {
    XmlDocument withBom(test::DataFile("xml-small-bom.xml"));
    EXPECT_EQ(withBom.Prolog().Declaration().substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(withBom.SaveToString(), test::ReadDataFile("xml-small.xml"));
    EXPECT_EQ(withBom.Prolog().Declaration(), kDeclaration);

    XmlDocument greek("<?xml version=\"1.0\" encoding=\"windows-1253\"?><r/>",
                      XmlDocument::FromText);
    // A declaration naming another encoding is replaced as well.
    EXPECT_EQ(greek.SaveToString(), kDeclaration + "\r\n<r/>\r\n");
}

TEST(XmlWriter, PrologCommentsGoBeforeAndAfterTheRoot) {
    XmlDocument document("<?xml?><!--a--><r/><!--b-->", XmlDocument::FromText);
    // A prolog comment added at position 0 goes after the loaded comment a but before the root; b
    // stays after it.
    document.Prolog().AddComment("c", 0);
    EXPECT_EQ(document.SaveToString(),
              kDeclaration + "\r\n<!--a-->\r\n<!--c-->\r\n<r/>\r\n<!--b-->\r\n");
}

TEST(XmlWriter, EndTagCarriesTheUnescapedName) {
    // The name is given in escaped form; the start tag keeps it as given while the end tag is
    // written unescaped.
    XmlElement element(nullptr, "a&amp;b", true);
    element.AddChildFromText("c");
    EXPECT_EQ(Written(element), "<a&amp;b>\r\n\t<c/>\r\n</a&b>\r\n");
}

TEST(XmlDocumentSave, WritesTheDocumentsOwnFile) {
    test::ScratchFolder folder;
    const auto file = folder / "tesvo.xml";
    XmlDocument document(file);
    document.GetRoot()->AddChildFromText("<u n=\"Ελένη\" />");
    ASSERT_EQ(document.Save(), 1);
    EXPECT_EQ(ReadFileBytes(file).value(),
              kDeclaration + "\r\n<root>\r\n\t<u n=\"Ελένη\"/>\r\n</root>\r\n");
    EXPECT_EQ(document.Save({}, true, 1), 0); // only mode 0 writes files
    XmlDocument fromText("<?xml?><r/>", XmlDocument::FromText);
    EXPECT_EQ(fromText.Save(), 0); // no name to save to
}

TEST(XmlDocumentSave, FailureLeavesTheOldFileAsItWas) {
    test::ScratchFolder folder;
    // A name so long that no temporary file can be made beside it.
    const auto file = folder / (std::string(245, 'x') + ".xml");
    const std::string original = test::ReadDataFile("xml-data-greek.xml");
    ASSERT_TRUE(WriteFileBytes(file, original));
    XmlDocument document(file);
    document.GetRoot()->RemoveChild(0);
    EXPECT_EQ(document.Save(), 0);
    EXPECT_EQ(ReadFileBytes(file).value(), original);
    // A folder that does not exist is not created, so the save fails.
    EXPECT_EQ(document.Save(folder / "missing" / "tesvo.xml"), 0);
    EXPECT_EQ(document.Save(folder / "tesvo.xml"), 1);
    EXPECT_EQ(XmlDocument(folder / "tesvo.xml").GetRoot()->ChildCount(), 2u);
}

TEST(XmlDocumentSave, SetValueWithIncompleteReferenceSurvivesSaveAndLoad) {
    XmlDocument document("", XmlDocument::FromText);
    XmlElement* unit = document.GetRoot()->AddChildFromText("<test />");
    // These hold incomplete references, a literal "&amp;" and quote characters; each must read
    // back as exactly the stored string.
    const std::string values[] = {"A&#B", "&#", "x &#65 y", "&#x;", "&amp;", "<\"'>"};
    for (size_t i = 0; i < std::size(values); ++i)
        unit->AddAttribute("v" + std::to_string(i), values[i]);
    XmlDocument reloaded(document.SaveToString(), XmlDocument::FromText);
    XmlElement* copy = reloaded.GetRoot()->Child(0);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(copy->FindAttribute("v" + std::to_string(i))->GetValue(), values[i]);
}

} // namespace
} // namespace tesvo
