#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "xml/Xml.h"
#include "xml/XmlArena.h"
#include "xml/XmlTestSupport.h"

namespace tesvo {
namespace {

TEST(XmlArena, PiecesAreDistinctAlignedAndWritable) {
    detail::XmlArena arena(0);
    std::vector<std::pair<char*, size_t>> pieces;
    std::set<uintptr_t> addresses;
    for (size_t i = 0; i < 20000; ++i) {
        const size_t size = 1 + (i % 40) * 7; // odd sizes, some larger than the rest of a block
        char* piece = i % 3 == 0 ? const_cast<char*>(arena.Copy(std::string(size, 'x')).data())
                                 : static_cast<char*>(arena.Allocate(size));
        if (i % 3 != 0) {
            ASSERT_EQ(reinterpret_cast<uintptr_t>(piece) % alignof(void*), 0u);
        }
        std::memset(piece, static_cast<int>(i & 0xFF), size);
        addresses.insert(reinterpret_cast<uintptr_t>(piece));
        pieces.push_back({piece, size});
    }
    EXPECT_EQ(addresses.size(), pieces.size());
    // Each piece still holds what was written into it: no two overlap.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(pieces[i].first);
        EXPECT_EQ(bytes[0], i & 0xFF);
        EXPECT_EQ(bytes[pieces[i].second - 1], i & 0xFF);
    }
    const std::string large(1 << 20, 'y');
    EXPECT_EQ(arena.Copy(large), large);
    EXPECT_TRUE(arena.Copy("").empty());
}

TEST(XmlArena, TreesMayBeBuiltOnOneThreadAndDestroyedOnAnother) {
    std::unique_ptr<XmlDocument> document;
    std::thread builder([&] {
        document = std::make_unique<XmlDocument>("<?xml?><root><u n=\"read\"/></root>",
                                                 XmlDocument::FromText);
        for (int i = 0; i < 1000; ++i)
            document->GetRoot()->AddChildFromText("<u n=\"" + std::to_string(i) + "\"/>");
    });
    builder.join();
    ASSERT_EQ(document->GetRoot()->ChildCount(), 1001u);
    EXPECT_EQ(document->GetRoot()->Child(1000)->FindAttribute("n")->GetValue(), "999");
    document.reset();
    XmlDocument again("", XmlDocument::FromText);
    for (int i = 0; i < 2000; ++i)
        again.GetRoot()->AddChildFromText("<y n=\"" + std::to_string(i) + "\"/>");
    EXPECT_EQ(again.GetRoot()->Child(1999)->FindAttribute("n")->GetInt(), 1999);
}

// Elements read from a file and elements built by the program live side by side in one
// tree: each kind is changed, removed and destroyed its own way.
TEST(XmlArena, ReadAndBuiltPartsMixInOneTree) {
    auto document = std::make_unique<XmlDocument>(
        "<?xml?><root><u n=\"A\"><y n=\"1\"/></u><u n=\"B\"/></root>", XmlDocument::FromText);
    XmlElement* root = document->GetRoot();
    XmlElement* read = root->Child(0);
    read->FindAttribute("n")->SetValue("A2");
    read->FindAttribute("kids", true)->SetValue("3");
    read->AddAttribute(std::make_unique<XmlAttribute>("married", "1"));
    read->AddChildFromText("<y n=\"2\"/>")->AddAttribute("p", "4");
    read->Child(0)->AddText("a < b", 0);
    root->AddChild(read->Duplicate());
    root->RemoveChild(1);
    EXPECT_EQ(test::Written(*root), "<root>\r\n"
                                    "\t<u n=\"A2\" kids=\"3\" married=\"1\">\r\n"
                                    "\t\t<y n=\"1\">\r\n\t\t\ta &lt; b\r\n\t\t</y>\r\n"
                                    "\t\t<y n=\"2\" p=\"4\"/>\r\n"
                                    "\t</u>\r\n"
                                    "\t<u n=\"A2\" kids=\"3\" married=\"1\">\r\n"
                                    "\t\t<y n=\"1\">\r\n\t\t\ta &lt; b\r\n\t\t</y>\r\n"
                                    "\t\t<y n=\"2\" p=\"4\"/>\r\n"
                                    "\t</u>\r\n"
                                    "</root>\r\n");
    read->RemoveAllAttributes();
    EXPECT_EQ(read->AttributeCount(), 0u);
    EXPECT_TRUE(document->Verify());
    document.reset(); // every heap part given to the tree goes with it (checked by the sanitizers)
}

// Attributes read from a text keep their addresses while the element's attributes are
// changed, added to and removed, as callers hold them across such calls.
TEST(XmlArena, ReadAttributesKeepTheirAddressesThroughChanges) {
    XmlDocument document("<?xml?><root><u n=\"A &amp; B\" kids=\"2\" syn=\"0\"/></root>",
                         XmlDocument::FromText);
    XmlElement* teacher = document.GetRoot()->Child(0);
    XmlAttribute* name = teacher->FindAttribute("n");
    XmlAttribute* kids = teacher->FindAttribute("kids");
    XmlAttribute* syn = teacher->FindAttribute("syn");
    ASSERT_TRUE(name && kids && syn);
    XmlAttribute* married = teacher->FindAttribute("married", true);
    EXPECT_EQ(teacher->FindAttribute("n"), name);
    EXPECT_EQ(teacher->FindAttribute("kids"), kids);
    kids->SetValue("3");
    married->SetValue("1");
    EXPECT_EQ(name->GetValue(), "A & B");
    EXPECT_EQ(name->StoredValue(), "A &amp; B");
    EXPECT_EQ(name->Owner(), teacher);
    EXPECT_EQ(teacher->RemoveAttribute(2), 3u);
    EXPECT_EQ(teacher->Attributes()[0], name);
    EXPECT_EQ(teacher->Attributes()[1], kids);
    EXPECT_EQ(teacher->Attributes()[2], married);
    EXPECT_EQ(kids->GetInt(), 3);
    EXPECT_EQ(test::Written(*teacher), "<u n=\"A &amp; B\" kids=\"3\" married=\"1\"/>\r\n");
    EXPECT_TRUE(document.Verify());
}

// Start tags of any shape read and write back alike: names, gaps and values of every
// length, and element names that are stored escaped.
TEST(XmlArena, AttributesOfAnySizeReadBackAsWritten) {
    const std::string longName(300, 'n');
    const std::string longValue(70000, 'v');
    const std::string wideGap(300, ' ');
    struct Case {
        std::string tag;
        std::string written; // as the writer gives it back
    };
    const std::vector<Case> cases = {
        {"<u a=\"1\" b=\"\"/>", "<u a=\"1\" b=\"\"/>"},
        {"<u " + longName + "=\"1\" b=\"2\"/>", "<u " + longName + "=\"1\" b=\"2\"/>"},
        {"<u a=\"" + longValue + "\" b=\"2\"/>", "<u a=\"" + longValue + "\" b=\"2\"/>"},
        {"<u a" + wideGap + "=\"1\" b=" + wideGap + "\"2\"/>", "<u a=\"1\" b=\"2\"/>"},
        {"<u&v a=\"1\"/>", "<u&amp;v a=\"1\"/>"},
    };
    for (const Case& c : cases) {
        XmlDocument document("<?xml?><root>" + c.tag + "</root>", XmlDocument::FromText);
        ASSERT_NE(document.GetRoot(), nullptr);
        XmlElement* element = document.GetRoot()->Child(0);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(test::Written(*element), c.written + "\r\n");
        ASSERT_GE(element->AttributeCount(), 1u);
        XmlAttribute* first = element->Attributes()[0];
        EXPECT_EQ(first->Owner(), element);
        // A change to one attribute leaves the others as they were read.
        element->Attributes()[element->AttributeCount() - 1]->SetValue("x");
        EXPECT_EQ(element->Attributes()[0], first);
        const std::string changed = c.written.substr(0, c.written.rfind('"', c.written.size() - 4));
        EXPECT_EQ(test::Written(*element), changed + "\"x\"/>\r\n") << c.tag.substr(0, 40);
    }
}

} // namespace
} // namespace tesvo
