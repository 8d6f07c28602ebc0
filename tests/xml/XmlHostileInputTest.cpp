/*
 * Runs every file in the hostile XML data folder through loading from the file and from its text,
 * then duplicating, writing and reading again, and checks that both ways of loading give the same
 * status. A table maps some file names to the status, presence of a root and root child count they
 * must give; files outside the table only have to survive the exercise. Two more tests check the
 * nesting bound and how references in attribute values decode on particular files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "TestSupport.h"
#include "base/Files.h"
#include "xml/XmlTestSupport.h"

namespace tesvo {
namespace {

// What a hostile file must give. Files without an entry must only load, save and load
// again without harm.
struct Expectation {
    // Compared with GetStatus of the document loaded from the file.
    uint32_t status;
    bool hasRoot;
    // Checked only when a root is present.
    size_t rootChildren;
};

const std::map<std::string, Expectation>& Expectations() {
    // Built once, on the first call, and shared by all tests.
    static const std::map<std::string, Expectation> expectations = {
        {"deep-nesting-closed.xml", {XmlDocument::NestedTooDeep, true, 1}},
        {"deep-nesting-unclosed.xml", {XmlDocument::UnclosedElement, false, 0}},
        {"deep-nesting-empty-leaves.xml", {XmlDocument::NestedTooDeep, true, 2}},
        {"truncated-start-tag.xml", {XmlDocument::UnclosedElement, false, 0}},
        {"truncated-end-tag.xml", {XmlDocument::UnclosedElement, false, 0}},
        {"truncated-comment.xml", {XmlDocument::UnclosedElement, false, 0}},
        {"truncated-cdata.xml", {XmlDocument::UnclosedElement, false, 0}},
        {"truncated-declaration.xml", {XmlDocument::NoDeclarationOrTag, false, 0}},
        {"comments-only.xml", {XmlDocument::Clean, false, 0}},
        {"nul-bytes.xml", {XmlDocument::Clean, false, 0}},
        {"nul-after-root.xml", {XmlDocument::Clean, true, 1}},
        {"many-attributes.xml", {XmlDocument::Clean, true, 0}},
        {"huge-numeric-references.xml", {XmlDocument::Clean, true, 0}},
        {"surrogate-references.xml", {XmlDocument::Clean, true, 0}},
        {"stray-end-tags.xml", {XmlDocument::ExtraTopLevelElement, true, 0}},
        {"utf16-odd-length.xml", {XmlDocument::Clean, true, 0}},
    };
    return expectations;
}

std::vector<std::filesystem::path> HostileFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(test::DataFile("xml-hostile")))
        files.push_back(entry.path());
    // Sorting fixes the order of the files, so failures repeat the same way on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Loads, walks, duplicates and writes a document, then reads what was written.
void Exercise(XmlDocument& document, const std::string& name) {
    XmlElement* root = document.GetRoot();
    if (root) {
        // However deep a file nests, the loaded tree stays within the bound.
        EXPECT_LE(test::TreeDepth(*root), kXmlMaxDepth - 1) << name;
        const auto copy = root->Duplicate();
        // A duplicate must write exactly what the original writes.
        EXPECT_EQ(test::Written(*copy), test::Written(*root)) << name;
        // Values are read only to run the decoding; the results are thrown away.
        for (const XmlAttribute* attribute : root->Attributes())
            (void)attribute->GetValue(), (void)attribute->GetInt();
    }
    const std::string written = document.SaveToString();
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n") << name;
    // Whatever was saved must load again, and keep a root if the original had one.
    XmlDocument reread(written, XmlDocument::FromText);
    if (root) {
        EXPECT_NE(reread.GetRoot(), nullptr) << name;
    }
}

TEST(XmlHostileInput, EveryFileLoadsAndSavesWithoutHarm) {
    const auto files = HostileFiles();
    // The folder must hold at least one file for each table entry.
    ASSERT_GE(files.size(), Expectations().size());
    size_t checked = 0;
    for (const auto& file : files) {
        const std::string name = PathToUtf8(file.filename());
        XmlDocument document(file);
        Exercise(document, name);
        // The same bytes given as text (UTF-16 files are only converted from files).
        XmlDocument fromText(LoadFileText(file).value(), XmlDocument::FromText);
        // Loading from the file and from its text must end with the same status.
        EXPECT_EQ(fromText.GetStatus(), document.GetStatus()) << name;
        Exercise(fromText, name);

        const auto expected = Expectations().find(name);
        if (expected == Expectations().end())
            continue;
        ++checked;
        EXPECT_EQ(document.GetStatus(), expected->second.status) << name;
        ASSERT_EQ(document.GetRoot() != nullptr, expected->second.hasRoot) << name;
        if (document.GetRoot()) {
            EXPECT_EQ(document.GetRoot()->ChildCount(), expected->second.rootChildren) << name;
        }
    }
    // Every table entry must have matched a file, so a renamed or missing data file fails here.
    EXPECT_EQ(checked, Expectations().size());
}

TEST(XmlHostileInput, DeepNestingStopsAtTheBound) {
    XmlDocument document(test::DataFile("xml-hostile/deep-nesting-closed.xml"));
    ASSERT_NE(document.GetRoot(), nullptr);
    // A file nested deeper than the bound is cut to exactly kXmlMaxDepth - 1 levels and still
    // verifies.
    EXPECT_EQ(test::TreeDepth(*document.GetRoot()), kXmlMaxDepth - 1);
    EXPECT_TRUE(document.Verify());
}

TEST(XmlHostileInput, ReferencesInValuesDecodeSafely) {
    XmlDocument huge(test::DataFile("xml-hostile/huge-numeric-references.xml"));
    XmlElement* root = huge.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->FindAttribute("v")->GetValue(), "\xEF\xBF\xBF"); // 99...9 modulo 65536 = 0xFFFF
    EXPECT_EQ(root->FindAttribute("w")->GetValue(), "\xEF\xBF\xBF");
    EXPECT_EQ(root->FindAttribute("x")->GetValue(), "AA"); // 2^32 + 65 and 2^64 + 65
    XmlDocument surrogates(test::DataFile("xml-hostile/surrogate-references.xml"));
    const std::string replacement = "\xEF\xBF\xBD";
    // Each of the five surrogate references in v becomes one replacement character.
    EXPECT_EQ(surrogates.GetRoot()->FindAttribute("v")->GetValue(),
              replacement + replacement + replacement + replacement + replacement);
}

} // namespace
} // namespace tesvo
