/*
 * Tests how XmlDocument loads XML from files and from text, and the status, prolog, element tree
 * and save output that result. Tests build a document from a path, or from a string plus a mode
 * constant, then walk the tree through GetRoot, Child, FindAttribute and the comment, text and
 * CDATA accessors, each with its Position and Owner. Several tests save a loaded document, reload
 * it and compare the results, to show that a clean load can always be written and read back.
 * FindElementEnd and the nesting bound kXmlMaxDepth are also tested directly.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Files.h"
#include "xml/XmlTestSupport.h"

namespace tesvo {
namespace {

// Declaration of the default document: a missing file and empty text get exactly this, and text
// with tags but no declaration gets it behind a UTF-8 byte order mark.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

// The data file uses bare line feeds and blank lines; neither changes the status, and blank runs
// between tags give no text nodes.
TEST(XmlReader, CatalogueWithBareLineFeedsAndBlankLines) {
    XmlDocument catalogue(test::DataFile("xml-catalogue.xml"));
    EXPECT_EQ(catalogue.GetStatus(), XmlDocument::Clean);
    // The declaration is kept as the file wrote it, not replaced by kDeclaration.
    EXPECT_EQ(catalogue.Prolog().Declaration(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    XmlElement* root = catalogue.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 3u);
    // Expected child counts of the three "a" elements, in order.
    const size_t schools[] = {2, 1, 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(root->Child(i)->GetName(), "a");
        EXPECT_EQ(root->Child(i)->ChildCount(), schools[i]);
        EXPECT_EQ(root->Child(i)->TextCount(), 0u);
    }
    // First child of the third "a", two levels below the root.
    XmlElement* school = root->Child(2)->Child(0);
    EXPECT_EQ(school->GetName(), "s");
    EXPECT_EQ(school->FindAttribute("n")->GetValue(), "ΓΥΜΝΑΣΙΟ ΣΑΜΟΘΡΑΚΗΣ");
    EXPECT_EQ(school->FindAttribute("m")->GetInt(), 12);
    // Parent is the element that directly holds this one, not the root.
    EXPECT_EQ(school->Parent(), root->Child(2));
}

TEST(XmlReader, DataFileGivesTeachersPeriodsAndUnits) {
    XmlDocument document(test::DataFile("xml-data-greek.xml"));
    XmlElement* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "root");
    ASSERT_EQ(root->ChildCount(), 3u);
    XmlElement* teacher = root->Child(0);
    EXPECT_EQ(teacher->FindAttribute("n")->GetValue(), "Παπαδόπουλος Γεώργιος");
    ASSERT_EQ(teacher->ChildCount(), 2u);
    XmlElement* unit = teacher->Child(1)->Child(0);
    EXPECT_EQ(unit->FindAttribute("s")->GetValue(), "Σχολείο & Γυμνάσιο «Άγιος Νικόλαος»");
    // GetValue returns text, so the leading zero stays.
    EXPECT_EQ(unit->FindAttribute("m")->GetValue(), "07");
    EXPECT_EQ(unit->AttributeCount(), 6u);
    EXPECT_EQ(root->Child(1)->FindAttribute("n")->GetValue(), "Αλεξίου Μαρία-Ελένη Ω");
    // The comment before the second teacher.
    ASSERT_EQ(root->CommentCount(), 1u);
    EXPECT_EQ(root->Comment(0)->Text(), " μετακινήθηκε από άλλο αρχείο ");
    // A comment's Position is the index of the child that follows it, here the second teacher at
    // index 1.
    EXPECT_EQ(root->Comment(0)->Position(), 1u);
    EXPECT_EQ(root->Comment(0)->Owner(), root);
}

// Numeric character references, decimal and hex, are turned into their characters on reading,
// while GetValue(true) returns the stored form. A bare "<?xml?>" is enough of a declaration.
TEST(XmlReader, NumericReferencesReadAsCharacters) {
    XmlDocument document("<?xml?><r a=\"&#65;\" b=\"&#x3A9;\"/>", XmlDocument::FromText);
    XmlElement* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->FindAttribute("a")->GetValue(), "A");
    EXPECT_EQ(root->FindAttribute("a")->GetValue(true), "&#65;");
    // The hex reference gives the two-byte UTF-8 form of U+03A9.
    EXPECT_EQ(root->FindAttribute("b")->GetValue(), "\xCE\xA9");
}

// Leading and trailing CR, LF, tab and space are trimmed from text, and runs made only of blanks
// add no text node, so only "a b" is kept.
TEST(XmlReader, TextIsTrimmedAndBlankRunsAddNothing) {
    XmlDocument document("<?xml?><r>\r\n\t <a/>  a b  <b/> \r\n\t</r>", XmlDocument::FromText);
    XmlElement* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->TextCount(), 1u);
    EXPECT_EQ(root->Text(0)->StoredText(), "a b");
    // The text lies between child 0 and child 1, so its position is 1.
    EXPECT_EQ(root->Text(0)->Position(), 1u);
    EXPECT_EQ(root->Text(0)->Owner(), root);
}

TEST(XmlReader, CommentKeepsItsTextAndThePositionOfTheNextChild) {
    XmlDocument document("<?xml?><r><a/><!-- x --><b/></r>", XmlDocument::FromText);
    XmlElement* root = document.GetRoot();
    ASSERT_EQ(root->CommentCount(), 1u);
    // The comment text keeps its inner spaces.
    EXPECT_EQ(root->Comment(0)->Text(), " x ");
    EXPECT_EQ(root->Comment(0)->Position(), 1u);
    // A comment is not counted as a child, so b is still at index 1.
    EXPECT_EQ(root->Child(1)->GetName(), "b");
}

// Comments and processing instructions outside the root go to the prolog, while CDATA inside the
// root belongs to the root.
TEST(XmlReader, CDataAndProcessingInstructions) {
    XmlDocument document("<?xml?><!--before--><?pi one?><r><a/><![CDATA[<x> & ]]></r><!--after-->",
                         XmlDocument::FromText);
    XmlElement* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->CDataCount(), 1u);
    // CDATA content is kept as written; the "<" and "&" are not unescaped.
    EXPECT_EQ(root->CData(0)->Text(), "<x> & ");
    EXPECT_EQ(root->CData(0)->Position(), 1u);
    // Comments outside the root are not counted as comments of the root.
    EXPECT_EQ(root->CommentCount(), 0u);
    const XmlProlog& prolog = document.Prolog();
    // Three entries in document order: the comment before the root, the processing instruction,
    // and the comment after the root.
    ASSERT_EQ(prolog.CommentCount(), 3u);
    EXPECT_EQ(prolog.Comment(0)->Text(), "before");
    EXPECT_EQ(prolog.Comment(0)->Position(), 0u);
    // A processing instruction is kept as a comment, without its first four and last two
    // characters.
    EXPECT_EQ(prolog.Comment(1)->Text(), " on");
    EXPECT_EQ(prolog.Comment(2)->Text(), "after");
    // A prolog entry has position 0 before the root and 1 after it, and its owner is null.
    EXPECT_EQ(prolog.Comment(2)->Position(), 1u);
    EXPECT_EQ(prolog.Comment(2)->Owner(), nullptr);
}

// One row of the status table: the input text, the expected status, the expected root name, and
// the expected declaration.
struct StatusCase {
    std::string text;
    uint32_t status;
    std::string root; // "" when there is none
    std::string declaration;
};

// Per text: an unclosed element leaves no root, text without tags gets the default root "root", a
// second top-level element keeps the first as root, and leading blanks stay in the declaration. An
// unterminated attribute gives UnclosedElement inside an element but Clean with no root at top
// level.
TEST(XmlReader, StatusAndRootForTextShapes) {
    const std::string bom = "\xEF\xBB\xBF";
    const StatusCase cases[] = {
        {"<?xml?><r><u/></r>", XmlDocument::Clean, "r", "<?xml?>"},
        {"  <?xml a=\"1\" ?>\n<r/>", XmlDocument::Clean, "r", "  <?xml a=\"1\" ?>"},
        {"<r><u/></r>", XmlDocument::NoDeclarationOrTag, "r", bom + kDeclaration},
        {"<?xml?>no tags at all", XmlDocument::NoDeclarationOrTag, "root", "<?xml?>"},
        {"<?xml?><r><u></r>", XmlDocument::UnclosedElement, "", "<?xml?>"},
        {"<?xml?><r>", XmlDocument::UnclosedElement, "", "<?xml?>"},
        {"<?xml?><!-- only a comment -->", XmlDocument::Clean, "", "<?xml?>"},
        {"<?xml?><a/><b/>", XmlDocument::ExtraTopLevelElement, "a", "<?xml?>"},
        {"<?xml?><a></a><b></b>", XmlDocument::ExtraTopLevelElement, "a", "<?xml?>"},
        {"<?xml?><a></a><b/>", XmlDocument::ExtraTopLevelElement, "a", "<?xml?>"},
        {"<?xml?><a/><b><c/></b>", XmlDocument::ExtraTopLevelElement, "a", "<?xml?>"},
        {"<?xml?><r><u n=\"A", XmlDocument::UnclosedElement, "", "<?xml?>"},
        {"<?xml?><u n=\"A", XmlDocument::Clean, "", "<?xml?>"},
        {"", XmlDocument::Clean, "root", kDeclaration},
    };
    for (const auto& c : cases) {
        XmlDocument document(c.text, XmlDocument::FromText);
        EXPECT_EQ(document.GetStatus(), c.status) << c.text;
        EXPECT_EQ(document.Prolog().Declaration(), c.declaration) << c.text;
        // Without a root, Verify fails.
        if (c.root.empty()) {
            EXPECT_EQ(document.GetRoot(), nullptr) << c.text;
            EXPECT_FALSE(document.Verify()) << c.text;
        } else {
            ASSERT_NE(document.GetRoot(), nullptr) << c.text;
            EXPECT_EQ(document.GetRoot()->GetName(), c.root) << c.text;
            EXPECT_EQ(document.GetRoot()->Parent(), nullptr) << c.text;
        }
        // A document read from text never has a file name.
        EXPECT_FALSE(document.HasFileName()) << c.text;
    }
}

// An unclosed element at any depth discards the whole tree, not just its own subtree.
TEST(XmlReader, UnclosedInnerElementLeavesNoRoot) {
    XmlDocument document("<?xml?><root><u><y n=\"1\"></u></root>", XmlDocument::FromText);
    EXPECT_EQ(document.GetStatus(), XmlDocument::UnclosedElement);
    EXPECT_EQ(document.GetRoot(), nullptr);
}

TEST(XmlReader, TextEndsAtTheFirstZeroByte) {
    const char withZero[] = "<?xml?><r><a/></r>\0<b/>";
    // Building the string from the array size keeps the zero byte and the text after it; the minus
    // one drops only the terminator.
    const std::string text(withZero, sizeof withZero - 1);
    XmlDocument document(text, XmlDocument::FromText);
    ASSERT_NE(document.GetRoot(), nullptr);
    // Reading stops at the zero byte; otherwise the "<b/>" after it would make a second top-level
    // element.
    EXPECT_EQ(document.GetRoot()->ChildCount(), 1u);
    const char zeroInValue[] = "<?xml?><r n=\"a\0\"/>";
    const std::string cut(zeroInValue, sizeof zeroInValue - 1);
    // Cut at the zero byte, the tag is never closed, so no root remains.
    EXPECT_EQ(XmlDocument(cut, XmlDocument::FromText).GetRoot(), nullptr);
}

// A missing file gives the default document, but the name is kept, so a plain Save writes to that
// path.
TEST(XmlReader, MissingFileGivesTheDefaultDocumentAndKeepsTheName) {
    test::ScratchFolder folder;
    const auto file = folder / "tesvo.xml";
    XmlDocument document(file);
    EXPECT_EQ(document.GetStatus(), XmlDocument::Clean);
    EXPECT_EQ(document.Prolog().Declaration(), kDeclaration);
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_EQ(document.GetRoot()->GetName(), "root");
    EXPECT_EQ(document.GetRoot()->ChildCount(), 0u);
    EXPECT_TRUE(document.HasFileName());
    EXPECT_EQ(document.FileName(), file);
    EXPECT_TRUE(document.Verify());
    // Save returns 1 on success, and writes the declaration and root each followed by CRLF, with
    // no byte order mark.
    EXPECT_EQ(document.Save(), 1);
    EXPECT_EQ(ReadFileBytes(file).value(), kDeclaration + "\r\n<root/>\r\n");
}

TEST(XmlReader, EmptyFileIsANewDocumentThatCanBeSaved) {
    test::ScratchFolder folder;
    const auto file = folder / "tesvo.xml";
    ASSERT_TRUE(WriteFileBytes(file, ""));
    // The string constructor with FromFile takes a UTF-8 path.
    XmlDocument document(PathToUtf8(file), XmlDocument::FromFile);
    EXPECT_EQ(document.GetStatus(), XmlDocument::Clean);
    ASSERT_NE(document.GetRoot(), nullptr);
    document.GetRoot()->AddChildFromText("<u n=\"A\" />");
    EXPECT_EQ(document.Save(), 1);
    // Reloading through the path constructor shows the added child was written.
    EXPECT_EQ(XmlDocument(file).GetRoot()->ChildCount(), 1u);
}

// When there is no declaration, the file name is dropped, so Save without a path returns 0 and
// leaves the file byte for byte as it was.
TEST(XmlReader, NoDeclarationDropsTheFileNameSoSavingWithoutANameFails) {
    test::ScratchFolder folder;
    const auto file = folder / "tesvo.xml";
    const std::string original = test::ReadDataFile("xml-no-declaration.xml");
    ASSERT_TRUE(WriteFileBytes(file, original));
    XmlDocument document(file);
    EXPECT_EQ(document.GetStatus(), XmlDocument::NoDeclarationOrTag);
    EXPECT_FALSE(document.HasFileName());
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_EQ(document.GetRoot()->ChildCount(), 1u);
    EXPECT_EQ(document.Save(), 0);
    EXPECT_EQ(ReadFileBytes(file).value(), original);
    // With a name given it saves, and the byte order mark of the default goes.
    EXPECT_EQ(document.Save(folder / "copy.xml"), 1);
    EXPECT_EQ(ReadFileBytes(folder / "copy.xml").value().substr(0, 5), "<?xml");
}

TEST(XmlReader, Utf16FileGivesTheSameTree) {
    XmlDocument utf8(test::DataFile("xml-small.xml"));
    XmlDocument utf16(test::DataFile("xml-small-utf16.xml"));
    EXPECT_EQ(utf16.GetStatus(), XmlDocument::Clean);
    // The UTF-16 file is converted to UTF-8 with a byte order mark in front, and the mark stays at
    // the head of the declaration.
    EXPECT_EQ(utf16.Prolog().Declaration(), "\xEF\xBB\xBF" + utf8.Prolog().Declaration());
    ASSERT_NE(utf16.GetRoot(), nullptr);
    EXPECT_EQ(test::Written(*utf16.GetRoot()), test::Written(*utf8.GetRoot()));
    EXPECT_EQ(utf16.GetRoot()->Child(0)->FindAttribute("n")->GetValue(), "Ωμέγα <1>");
    // The saved strings match even though the declarations differ by the mark, so saving does not
    // write it.
    EXPECT_EQ(utf16.SaveToString(), utf8.SaveToString());
}

// LoadFileText converts UTF-16 to UTF-8 behind a byte order mark, returns a UTF-8 file that has a
// mark byte for byte, and gives an empty optional for a missing file.
TEST(XmlReader, LoadFileTextConvertsUtf16AndKeepsOtherBytes) {
    EXPECT_EQ(LoadFileText(test::DataFile("xml-small-utf16.xml")).value(),
              "\xEF\xBB\xBF" + test::ReadDataFile("xml-small.xml"));
    EXPECT_EQ(LoadFileText(test::DataFile("xml-small-bom.xml")).value(),
              test::ReadDataFile("xml-small-bom.xml"));
    EXPECT_FALSE(LoadFileText(test::DataFile("xml-absent.xml")).has_value());
}

// Both file modes accept a UTF-8 path with Greek folder and file names, and FileName gives back
// the same path.
TEST(XmlReader, FileModesAcceptGreekNames) {
    test::ScratchFolder folder;
    const auto greek = folder.Path() / PathFromUtf8("Έγγραφα");
    std::filesystem::create_directory(greek);
    const auto file = greek / PathFromUtf8("δεδομένα.xml");
    ASSERT_TRUE(WriteFileBytes(file, test::ReadDataFile("xml-small.xml")));
    for (int mode : {XmlDocument::FromFile, XmlDocument::FromWideFile}) {
        XmlDocument document(PathToUtf8(file), mode);
        ASSERT_NE(document.GetRoot(), nullptr) << mode;
        EXPECT_EQ(document.GetRoot()->ChildCount(), 1u) << mode;
        EXPECT_EQ(document.FileName(), file) << mode;
    }
    // A mode value the constructor does not handle gives no file name and the default root.
    XmlDocument unsupported("http://example.com/data.xml", 2);
    EXPECT_FALSE(unsupported.HasFileName());
    EXPECT_EQ(unsupported.GetRoot()->GetName(), "root");
}

// Input text, start offset of an element, and the expected offset just past the end of its closing
// tag, or npos.
struct EndCase {
    std::string text;
    size_t start;
    size_t end;
};

// Nesting is counted by start tags: from offset 3, "<a><a></a></a>" ends at 10, the end of the
// inner "</a>". The outer element ends at 14. Quoted text, comments and CDATA are skipped.
TEST(FindElementEnd, FindsTheEndTagThatClosesTheElement) {
    const size_t none = std::string_view::npos;
    const EndCase cases[] = {
        {"<a><b/></a>tail", 0, 11},
        {"<a><a></a></a>", 0, 14},
        {"<a><a></a></a>", 3, 10},
        {"<a t=\"/>\"></a>", 0, 14},        // "/" and ">" inside quotes do not count
        {"<a><!-- </a> --></a>", 0, 20},    // nor does an end tag inside a comment
        {"<a><![CDATA[</a>]]></a>", 0, 23}, // or inside CDATA
        {"<a><?pi?></a>-->x</a>", 0, 21},   // a processing instruction ends at "-->"
        {"<a></b>", 0, 7},                  // end tag names are not compared
        {"<a/>", 0, 4},
        {"<a><b></a>", 0, none},
        {"<a></a", 0, none},
        {"<a t=\"></a>", 0, none},
        {"<a><!-- </a>", 0, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindElementEnd(c.text, c.start), c.end) << c.text;
}

// Input nested 50 levels past the bound loads with NestedTooDeep, and keeps kXmlMaxDepth levels.
// The root is at depth 0, so the deepest element is at kXmlMaxDepth - 1, and the trimmed tree
// still verifies.
TEST(XmlReader, NestingDeeperThanTheBoundIsNotRead) {
    std::string text = "<?xml?>";
    const unsigned levels = kXmlMaxDepth + 50;
    for (unsigned i = 0; i < levels; ++i)
        text += "<a n=\"" + std::to_string(i) + "\">";
    for (unsigned i = 0; i < levels; ++i)
        text += "</a>";
    XmlDocument document(text, XmlDocument::FromText);
    EXPECT_EQ(document.GetStatus(), XmlDocument::NestedTooDeep);
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_EQ(test::TreeDepth(*document.GetRoot()), kXmlMaxDepth - 1);
    EXPECT_TRUE(document.Verify());
    // Up to the bound everything is read.
    std::string shallow = "<?xml?>";
    for (unsigned i = 0; i < kXmlMaxDepth; ++i)
        shallow += "<a>";
    for (unsigned i = 0; i < kXmlMaxDepth; ++i)
        shallow += "</a>";
    XmlDocument full(shallow, XmlDocument::FromText);
    EXPECT_EQ(full.GetStatus(), XmlDocument::Clean);
    EXPECT_EQ(test::TreeDepth(*full.GetRoot()), kXmlMaxDepth - 1);
    // One element per level, so the count equals the bound.
    EXPECT_EQ(test::ElementCount(*full.GetRoot()), kXmlMaxDepth);
}

// A second top-level element is not read: the first one stays the root, whole.
TEST(XmlReader, SecondTopLevelElementKeepsTheFirstAsRoot) {
    XmlDocument document("<?xml?><root><u n=\"A\"><y/></u></root><x><u n=\"B\"/></x>",
                         XmlDocument::FromText);
    EXPECT_EQ(document.GetStatus(), XmlDocument::ExtraTopLevelElement);
    ASSERT_NE(document.GetRoot(), nullptr);
    // The writer puts each element on its own line, indented one tab per level, with CRLF endings,
    // and writes empty elements self-closed.
    EXPECT_EQ(test::Written(*document.GetRoot()),
              "<root>\r\n\t<u n=\"A\">\r\n\t\t<y/>\r\n\t</u>\r\n</root>\r\n");
}

// A name the reader cannot give (an element "< n=...>", an attribute " =...") would
// make every save fail: such parts are left out and the load is flagged.
TEST(XmlReader, PartsWithoutANameAreLeftOutAndFlagged) {
    struct Case {
        std::string text;
        std::string written; // the root as written
    };
    // The first case drops an attribute without a name, and the second drops an element without a
    // name. The third drops a nameless element together with its subtree. The fourth treats a name
    // of only blanks as empty. In every case the rest is kept.
    const Case cases[] = {
        {"<?xml?><r><u =\"x\" n=\"A\"/></r>", "<r>\r\n\t<u n=\"A\"/>\r\n</r>\r\n"},
        {"<?xml?><r><u n=\"A\"/>< n=\"B\"/></r>", "<r>\r\n\t<u n=\"A\"/>\r\n</r>\r\n"},
        {"<?xml?><r>< n=\"B\"><y/></><u n=\"A\"/></r>", "<r>\r\n\t<u n=\"A\"/>\r\n</r>\r\n"},
        {"<?xml?><r \t=\"1\"><u/></r>", "<r>\r\n\t<u/>\r\n</r>\r\n"},
    };
    for (const Case& c : cases) {
        XmlDocument document(c.text, XmlDocument::FromText);
        EXPECT_EQ(document.GetStatus(), XmlDocument::EmptyName) << c.text;
        ASSERT_NE(document.GetRoot(), nullptr) << c.text;
        EXPECT_EQ(test::Written(*document.GetRoot()), c.written) << c.text;
        EXPECT_TRUE(document.Verify()) << c.text;
    }
}

// Odd text the reader takes as it is: whatever loads with status 0 must save, and what
// was saved must load cleanly again.
TEST(XmlReader, EveryCleanLoadSaves) {
    // Inputs cover single quotes, attributes without values, duplicate names, stray ampersands,
    // mismatched or extra end tags, text outside the root, and non-ASCII names. Each must load
    // with status Clean.
    const std::string texts[] = {
        "<?xml?><r><u n='A'/></r>",
        "<?xml?><r><u n/><u n=/><u n=\"\"/></r>",
        "<?xml?><r><u n=\"a>b\" m=\"c/d\"/></r>",
        "<?xml?><r><u n=\"1\"n=\"2\" n=\"3\"/></r>",
        "<?xml?><r>&nbsp; & &#; &#x; a&b</r>",
        "<?xml?><r><a></b></r>",
        "<?xml?></x><r><u/></z></r></r></a>",
        "<?xml?>text before<r/>text after",
        "<?xml?><r><a/b><c x=y/z>text</c></a/b></r>",
        "<?xml?><r><u n=\"A\" / ></r>",
        "<?xml?><r><!----><!-- a -- b --></r><!-- after -->",
        "<?xml?><![CDATA[outside]]><r><![CDATA[<inside>]]></r>",
        "<?xml?><r><a c&d=\"&#65;\" e=\"&amp;&&#x41;\"/></r>",
        "<?xml?><r><u\tn=\"1\"\r\nm=\"2\"/></r>",
        "<?xml?><r><u n  =  \"1\"   /></r>",
        "<?xml?><r>\xCE\xA9<\xCE\xA9 \xCE\xB1=\"\xCE\xB2\"/></r>",
        "<?xml?><r><u n=\"A\"><y>text<!--c-->more<z/>tail</y></u></r>",
        "  <?xml a=\"1\" ?>\n\n<r/>",
    };
    test::ScratchFolder folder;
    const auto file = folder / "saved.xml";
    // Element names pass through escaping when read, so a name holding "&" or "'"
    // grows at each round; everything else reads back as it was saved.
    const auto savesAndReloads = [&](XmlDocument& document, const std::string& text,
                                     bool sameBytes) {
        EXPECT_TRUE(document.Verify()) << text;
        EXPECT_EQ(document.Save(file), 1) << text;
        XmlDocument saved(file);
        EXPECT_EQ(saved.GetStatus(), XmlDocument::Clean) << text;
        if (sameBytes) {
            EXPECT_EQ(saved.SaveToString(), document.SaveToString()) << text;
        }
    };
    for (const std::string& text : texts) {
        XmlDocument document(text, XmlDocument::FromText);
        EXPECT_EQ(document.GetStatus(), XmlDocument::Clean) << text;
        ASSERT_NE(document.GetRoot(), nullptr) << text;
        savesAndReloads(document, text, true);
    }
    // The hostile files that load cleanly too.
    for (const auto& entry : std::filesystem::directory_iterator(test::DataFile("xml-hostile"))) {
        const std::string text = LoadFileText(entry.path()).value();
        XmlDocument document(text, XmlDocument::FromText);
        if (document.GetStatus() == XmlDocument::Clean && document.GetRoot())
            savesAndReloads(document, text, false);
    }
}

TEST(XmlReader, RepeatedNamesAndValuesStayIndependent) {
    // Every unit repeats the same names and values; changing one must change no other.
    std::string text = "<?xml?><root>";
    for (int i = 0; i < 3000; ++i)
        text += "<test t=\"ΑΠΟΣΠΑΣΗ\" m=\"1\"/>";
    text += "</root>";
    XmlDocument document(text, XmlDocument::FromText);
    XmlElement* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 3000u);
    // The copy is taken before any change, so it starts with the shared name and value.
    std::unique_ptr<XmlElement> copy = root->Child(5)->Duplicate();
    root->Child(0)->FindAttribute("m")->SetValue("2");
    root->Child(1)->FindAttribute("t")->SetName("s");
    // AddAttribute appends even though "m" already exists, giving a third attribute.
    root->Child(2)->AddAttribute("m", "3");
    // Removing index 3 shifts later children down, so the loop from 3 checks only untouched
    // elements.
    root->RemoveChild(3);
    copy->FindAttribute("t")->SetValue("ΔΙΑΘΕΣΗ");
    EXPECT_EQ(root->Child(0)->FindAttribute("m")->GetInt(), 2);
    EXPECT_EQ(root->Child(1)->FindAttribute("t"), nullptr);
    EXPECT_EQ(root->Child(1)->FindAttribute("s")->GetValue(), "ΑΠΟΣΠΑΣΗ");
    EXPECT_EQ(root->Child(2)->AttributeCount(), 3u);
    for (size_t i = 3; i < root->ChildCount(); ++i) {
        const XmlElement* unit = root->Child(i);
        ASSERT_EQ(unit->AttributeCount(), 2u) << i;
        EXPECT_EQ(unit->StoredName(), "test");
        EXPECT_EQ(unit->Attributes()[0]->StoredName(), "t");
        EXPECT_EQ(unit->Attributes()[0]->GetValue(), "ΑΠΟΣΠΑΣΗ") << i;
        EXPECT_EQ(unit->Attributes()[1]->GetInt(), 1) << i;
    }
    EXPECT_EQ(copy->FindAttribute("t")->GetValue(), "ΔΙΑΘΕΣΗ");
}

} // namespace
} // namespace tesvo
