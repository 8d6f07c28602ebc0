/*
 * Tests the element and attribute API without loading a document: building an element from a start
 * tag, attribute lookup, escaping and integer reading. Also covered are adding, removing,
 * duplicating and sorting children, the indent format, and Verify. Trees are built with
 * AddChildFromText and AddChild and compared through Written or ChildNames. Setters escape and
 * getters unescape, so stored and read forms are checked side by side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

#include "xml/XmlTestSupport.h"

namespace tesvo {
namespace {

using test::Written;

// Unescaped names of the children, in child order.
std::vector<std::string> ChildNames(const XmlElement& element) {
    std::vector<std::string> names;
    for (const XmlElement* child : element.Children())
        names.push_back(child->GetName());
    return names;
}

// The name runs up to the first blank. Text without "<" is taken as the name, the default
// constructor gives "root", and the third argument true stores the whole text as the name.
TEST(XmlElement, StartTagGivesNameAndAttributes) {
    XmlElement chart(nullptr, "<chart_value as_percentage=\"1\" />");
    EXPECT_EQ(chart.GetName(), "chart_value");
    ASSERT_EQ(chart.AttributeCount(), 1u);
    EXPECT_EQ(chart.Attributes()[0]->GetName(), "as_percentage");
    EXPECT_EQ(chart.Attributes()[0]->GetValue(), "1");
    EXPECT_EQ(chart.Attributes()[0]->Owner(), &chart);

    EXPECT_EQ(XmlElement(nullptr, "<row/>").GetName(), "row");
    EXPECT_EQ(XmlElement(nullptr, "root").GetName(), "root");
    EXPECT_EQ(XmlElement().GetName(), "root");
    EXPECT_EQ(XmlElement(nullptr, "<a b>", true).GetName(), "<a b>");

    // Blanks around "=", and CR, LF and tab between attributes, are accepted.
    XmlElement spaced(nullptr, "<u  n = \"A\"\r\n\tkids=\"2\">");
    ASSERT_EQ(spaced.AttributeCount(), 2u);
    EXPECT_EQ(spaced.Attributes()[0]->StoredName(), "n"); // trailing blanks go
    EXPECT_EQ(spaced.Attributes()[1]->GetName(), "kids");
    EXPECT_EQ(spaced.Attributes()[1]->GetValue(), "2");

    // Values in single quotes are not recognised.
    EXPECT_EQ(XmlElement(nullptr, "<u n='A'/>").AttributeCount(), 0u);
    // Names are escaped when stored; attribute values stand as written.
    XmlElement escaped(nullptr, "<a&b v=\"&lt;\"/>");
    // An "&" in an element name is stored escaped, and GetName undoes it.
    EXPECT_EQ(escaped.StoredName(), "a&amp;b");
    EXPECT_EQ(escaped.GetName(), "a&b");
    EXPECT_EQ(escaped.Attributes()[0]->StoredValue(), "&lt;");
}

// A parent passed to the constructor only sets the link; the parent does not gain a child, and
// IndexOfChild gives -1 for a non-child.
TEST(XmlElement, ConstructorSetsTheParentButDoesNotAddTheChild) {
    XmlElement period(nullptr, "<y n=\"2005\"/>");
    XmlElement unit(&period, "<test />");
    EXPECT_EQ(unit.Parent(), &period);
    EXPECT_EQ(period.ChildCount(), 0u);
    EXPECT_EQ(period.IndexOfChild(&unit), -1);
}

TEST(XmlElement, FindAttributeCreatesAMissingOneOnRequest) {
    XmlElement teacher(nullptr, "<u n=\"Νίκος\"/>");
    EXPECT_EQ(teacher.FindAttribute("kids"), nullptr);
    // With create set, a missing attribute is appended with an empty value; asking again returns
    // the same one without adding another.
    XmlAttribute* kids = teacher.FindAttribute("kids", true);
    ASSERT_NE(kids, nullptr);
    EXPECT_EQ(teacher.AttributeCount(), 2u);
    EXPECT_EQ(teacher.Attributes()[1], kids);
    EXPECT_EQ(kids->GetValue(), "");
    EXPECT_EQ(kids->Owner(), &teacher);
    EXPECT_EQ(teacher.FindAttribute("kids", true), kids);
    EXPECT_EQ(teacher.AttributeCount(), 2u);

    // The third argument is the initial value, stored escaped.
    XmlAttribute* syn = teacher.FindAttribute("syn", true, "a<b");
    EXPECT_EQ(syn->StoredValue(), "a&lt;b");
    // Names compare exactly, case and all.
    EXPECT_EQ(teacher.FindAttribute("N"), nullptr);
    EXPECT_EQ(teacher.FindAttribute("n")->GetValue(), "Νίκος");
}

// Lookup unescapes the stored name and compares it with the asked name as given. So "a&amp;b"
// answers "a&b" but not its escaped form, and "c&#65;" answers "cA".
TEST(XmlElement, FindAttributeComparesUnescapedNames) {
    XmlElement element(nullptr, "<e a&amp;b=\"1\" c&#65;=\"2\"/>");
    ASSERT_EQ(element.AttributeCount(), 2u);
    EXPECT_EQ(element.FindAttribute("a&b"), element.Attributes()[0]);
    EXPECT_EQ(element.FindAttribute("a&amp;b"), nullptr);
    EXPECT_EQ(element.FindAttribute("cA"), element.Attributes()[1]);
}

// Every stored name against every asked name: found exactly when the stored name reads
// as the asked one, whatever their sizes and first bytes.
TEST(XmlElement, FindAttributeFindsExactlyTheNamesThatReadAsAsked) {
    const std::string stored[] = {"a&amp;b", "a&b", "&amp;x", "&#65;", "A", "&#0;q", "ab",
                                  "&lt;", "tesvo", "t", "&#x3b1;", "&", "&#1"};
    const std::string asked[] = {"a&b", "a&amp;b", "&x", "A", "q", "ab", "<", "&lt;", "tesvo",
                                 "t", "α", "&", "\x01", "", "&#65;"};
    // Attribute names from a tag are stored as written, so Unescape of the stored name is what
    // lookup must match. Edge cases include a reference to code zero, an unterminated reference
    // and an empty asked name.
    for (const std::string& name : stored) {
        XmlElement element(nullptr, "<e " + name + "=\"1\"/>");
        ASSERT_EQ(element.AttributeCount(), 1u) << name;
        ASSERT_EQ(element.Attributes()[0]->StoredName(), name);
        for (const std::string& wanted : asked) {
            EXPECT_EQ(element.FindAttribute(wanted) != nullptr,
                      Unescape(name) == wanted)
                << "stored " << name << ", asked " << wanted;
        }
    }
}

// SetValue escapes its text unless the second argument is true, in which case the text is stored
// as given and only unescaped on reading.
TEST(XmlAttribute, SettersEscapeAndGettersUnescape) {
    XmlAttribute attribute("t", "");
    attribute.SetValue("x<y");
    EXPECT_EQ(attribute.StoredValue(), "x&lt;y");
    EXPECT_EQ(attribute.GetValue(), "x<y");
    EXPECT_EQ(attribute.GetValue(true), "x&lt;y");
    attribute.SetValue("&lt;", true);
    EXPECT_EQ(attribute.GetValue(), "<");

    attribute.SetName("n  ");
    EXPECT_EQ(attribute.StoredName(), "n");
    attribute.SetName(" n\t ");
    EXPECT_EQ(attribute.StoredName(), " n\t"); // only trailing spaces go
    EXPECT_EQ(XmlAttribute("kids  ", "1").StoredName(), "kids");

    // The constructor escapes both name and value: the quote becomes &quot;, the apostrophe &apos;
    // and the ampersand &amp;.
    XmlAttribute built("a\"b", "'v'&");
    EXPECT_EQ(built.StoredName(), "a&quot;b");
    EXPECT_EQ(built.StoredValue(), "&apos;v&apos;&amp;");
    // With the third argument true, both are stored as given.
    XmlAttribute raw("a&amp;", "&#65;", true);
    EXPECT_EQ(raw.StoredName(), "a&amp;");
    EXPECT_EQ(raw.GetValue(), "A");
}

// Only a complete numeric reference is turned into a character on reading; an incomplete one reads
// back as the text that was set.
TEST(XmlAttribute, ValueWithAnIncompleteReferenceReadsBackAsGiven) {
    // Once "A&#B" set as a value read back as "A".
    XmlAttribute attribute("s", "A&#B");
    EXPECT_EQ(attribute.GetValue(), "A&#B");
    attribute.SetValue("&#65 and &#x;");
    EXPECT_EQ(attribute.GetValue(), "&#65 and &#x;");
    // A complete reference stays a reference and reads as its character.
    attribute.SetValue("&#937;");
    EXPECT_EQ(attribute.StoredValue(), "&#937;");
    EXPECT_EQ(attribute.GetValue(), "\xCE\xA9");
}

// GetInt skips leading blanks, takes one sign and the digits up to the first non-digit, gives 0
// when none are found, and clamps to the int32 limits. It reads the unescaped value, so
// "&#49;&#50;" gives 12. The true flag stores each text as listed.
TEST(XmlAttribute, GetIntReadsTheUnescapedValue) {
    const struct {
        const char* stored;
        int32_t value;
    } cases[] = {{"12", 12},
                 {"  -7 days", -7},
                 {"+05", 5},
                 {"", 0},
                 {"yes", 0},
                 {"2005-2006", 2005},
                 {"99999999999", std::numeric_limits<int32_t>::max()},
                 {"-99999999999", std::numeric_limits<int32_t>::min()},
                 {"&#49;&#50;", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(XmlAttribute("m", c.stored, true).GetInt(), c.value) << c.stored;
}

// RemoveChild returns the child count after the call and does nothing for an index past the end,
// including a -1 cast to size_t. Removing from an empty element returns 0.
TEST(XmlElement, RemoveChildIgnoresIndexesOutOfRange) {
    XmlElement root;
    for (const char* name : {"a", "b", "c"})
        root.AddChildFromText(name);
    XmlElement stranger;
    const struct {
        size_t index;
        size_t count;
        std::vector<std::string> names;
    } steps[] = {
        {5, 3, {"a", "b", "c"}},
        {3, 3, {"a", "b", "c"}},
        {static_cast<size_t>(-1), 3, {"a", "b", "c"}},
        {static_cast<size_t>(root.IndexOfChild(&stranger)), 3, {"a", "b", "c"}},
        {1, 2, {"a", "c"}},
        {1, 1, {"a"}},
        {0, 0, {}},
        {0, 0, {}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(root.RemoveChild(step.index), step.count) << step.index;
        EXPECT_EQ(ChildNames(root), step.names) << step.index;
    }
}

// AddChild takes ownership, sets the parent and returns the same pointer, while null is refused
// and returned. Accessors past the end give nullptr.
TEST(XmlElement, ChildrenKeepOrderAndParent) {
    XmlElement root;
    XmlElement* u = root.AddChildFromText("<u n=\"A\" />");
    XmlElement* detached = new XmlElement(nullptr, "<u n=\"B\"/>");
    EXPECT_EQ(root.AddChild(std::unique_ptr<XmlElement>(detached)), detached);
    EXPECT_EQ(root.AddChild(nullptr), nullptr);
    EXPECT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(root.Child(0), u);
    EXPECT_EQ(root.Child(1), detached);
    EXPECT_EQ(root.Child(2), nullptr);
    EXPECT_EQ(detached->Parent(), &root);
    EXPECT_EQ(root.IndexOfChild(detached), 1);
    EXPECT_EQ(root.Comment(0), nullptr);
    EXPECT_EQ(root.Text(0), nullptr);
    EXPECT_EQ(root.CData(0), nullptr);
}

// Duplicate copies the whole subtree into new objects, and re-points owner and parent links at the
// copy. The parent argument only sets the link; it does not add the copy to that parent.
TEST(XmlElement, DuplicateOfABuiltElementWritesTheSame) {
    XmlElement teacher(nullptr, "<u />");
    teacher.AddAttribute("n", "Γιώργος <Β>");
    teacher.AddAttribute("kids", "2");
    teacher.AddComment(" σημείωση ", 0);
    teacher.AddChildFromText("<y n=\"2005\"/>")->AddText("a & b", 0);
    teacher.AddCData("<raw>", 1);
    XmlElement parent;
    const std::unique_ptr<XmlElement> copy = teacher.Duplicate(&parent);
    EXPECT_EQ(Written(*copy), Written(teacher));
    EXPECT_EQ(copy->Parent(), &parent);
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_EQ(copy->Child(0)->Parent(), copy.get());
    EXPECT_EQ(copy->Attributes()[0]->Owner(), copy.get());
    // Fresh objects: changing the copy leaves the original alone.
    copy->FindAttribute("kids")->SetValue("3");
    copy->Child(0)->AddChildFromText("test");
    EXPECT_EQ(teacher.FindAttribute("kids")->GetValue(), "2");
    EXPECT_EQ(teacher.Child(0)->ChildCount(), 0u);
}

// Duplicate copies stored forms without re-escaping, but the copy gets the default format rather
// than the original's.
TEST(XmlElement, DuplicateKeepsStoredFormsAndDropsTheFormat) {
    XmlDocument document("<?xml?><u n=\"&#937;&amp;\"><!--c--><y/></u>", XmlDocument::FromText);
    XmlElement* original = document.GetRoot();
    // Field order is indentWithSpaces, indentCount, inlineFlags, as the next test shows.
    original->SetFormat({1, 2, 1});
    const auto copy = original->Duplicate();
    EXPECT_EQ(copy->Attributes()[0]->StoredValue(), "&#937;&amp;");
    EXPECT_EQ(copy->Format().indentWithSpaces, 0u);
    EXPECT_EQ(copy->Format().indentCount, 1u);
    EXPECT_EQ(copy->Child(0)->Format().inlineFlags, 0u);
    EXPECT_EQ(copy->Comment(0)->Text(), "c");
    EXPECT_EQ(copy->Comment(0)->Owner(), copy.get());
}

// indentCount is clamped to 50, so 80 becomes 50. The whole format reaches every descendant, and
// XmlDocument::SetFormat reaches the root.
TEST(XmlElement, SetFormatClampsTheIndentCountAndReachesDescendants) {
    XmlElement root;
    XmlElement* grandchild = root.AddChildFromText("u")->AddChildFromText("y");
    root.SetFormat({1, 80, 0x0101});
    EXPECT_EQ(root.Format().indentCount, 50u);
    EXPECT_EQ(grandchild->Format().indentCount, 50u);
    EXPECT_EQ(grandchild->Format().indentWithSpaces, 1u);
    EXPECT_EQ(grandchild->Format().inlineFlags, 0x0101u);
    XmlDocument document("", XmlDocument::FromText);
    document.SetFormat({0, 7, 0});
    EXPECT_EQ(document.GetRoot()->Format().indentCount, 7u);
}

// The comparison the program uses for periods: by the year's number; a period
// without "n" compares equal to everything, which is no strict order.
int ByYear(const XmlElement* a, const XmlElement* b) {
    XmlAttribute* x = const_cast<XmlElement*>(a)->FindAttribute("n");
    XmlAttribute* y = const_cast<XmlElement*>(b)->FindAttribute("n");
    if (!x || !y)
        return 0;
    // The sign of the year difference gives the order, for example 1990 against 2005 gives -15.
    return x->GetInt() - y->GetInt();
}

TEST(XmlElement, SortChildrenOrdersByTheComparison) {
    XmlElement teacher;
    // A fixed seed makes the 300 years the same on every run; the modulo keeps them within 1980 to
    // 2019.
    std::mt19937 random(7);
    std::vector<int> years;
    for (int i = 0; i < 300; ++i) {
        const int year = 1980 + static_cast<int>(random() % 40);
        years.push_back(year);
        teacher.AddChildFromText("<y n=\"" + std::to_string(year) + "\"/>");
    }
    teacher.SortChildren(ByYear);
    std::sort(years.begin(), years.end());
    ASSERT_EQ(teacher.ChildCount(), years.size());
    for (size_t i = 0; i < years.size(); ++i)
        EXPECT_EQ(teacher.Child(i)->FindAttribute("n")->GetInt(), years[i]);
}

// Without a comparison, children are sorted by name with ASCII case ignored. Names are lowered
// before checking, because the order among names equal apart from case is not fixed.
TEST(XmlElement, SortChildrenWithoutComparisonUsesNamesIgnoringCase) {
    XmlElement root;
    for (const char* stored : {"b", "A&amp;", "c", "a&amp;", "B", "ab"})
        root.AddChild(std::make_unique<XmlElement>(nullptr, stored, true));
    root.SortChildren();
    std::vector<std::string> names = ChildNames(root);
    for (std::string& name : names)
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    EXPECT_EQ(names, (std::vector<std::string>{"a&", "a&", "ab", "b", "b", "c"}));
}

// Whatever the comparison, even one that is no order, sorting must keep exactly the same children.
// Sorted pointer vectors are compared to show that no child is lost or duplicated.
TEST(XmlElement, SortChildrenSurvivesComparisonsThatAreNoOrder) {
    const auto sortWith = [](const XmlElement::Comparison& compare, size_t count) {
        XmlElement root;
        std::vector<XmlElement*> before;
        for (size_t i = 0; i < count; ++i) {
            XmlElement* child = root.AddChildFromText(
                i % 3 == 0 ? std::string("<y/>") : "<y n=\"" + std::to_string(i % 50) + "\"/>");
            before.push_back(child);
        }
        root.SortChildren(compare);
        std::vector<XmlElement*> after(root.Children().begin(), root.Children().end());
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before); // the same elements, each once
    };
    sortWith(ByYear, 2000);
    std::mt19937 random(11);
    sortWith(
        [&](const XmlElement*, const XmlElement*) { return static_cast<int>(random() % 3) - 1; },
        2000);
    sortWith([](const XmlElement*, const XmlElement*) { return -1; }, 500);
    sortWith([](const XmlElement*, const XmlElement*) { return 1; }, 500);
    sortWith([](const XmlElement*, const XmlElement*) { return 0; }, 500);
}

// Verify fails for an attribute with an empty name and for an element without a name. Removing the
// bad attributes makes it pass again.
TEST(XmlElement, VerifyChecksNamesAndLinks) {
    XmlElement root;
    root.AddChildFromText("<u n=\"A\"/>")->AddChildFromText("<y n=\"2005\"/>");
    EXPECT_TRUE(root.Verify());
    root.Child(0)->AddAttribute(std::make_unique<XmlAttribute>("", "x"));
    EXPECT_FALSE(root.Verify());
    root.Child(0)->RemoveAllAttributes();
    EXPECT_EQ(root.Child(0)->AttributeCount(), 0u);
    EXPECT_TRUE(root.Verify());
    root.Child(0)->AddChildFromText("< x=\"1\"/>"); // a start tag without a name
    EXPECT_FALSE(root.Verify());
}

// AddText returns the new text count and stores the text escaped. Texts keep insertion order, not
// position order, so Text(1) has position 0.
TEST(XmlElement, AddTextEscapesAndKeepsThePosition) {
    XmlElement element;
    element.AddChildFromText("a");
    EXPECT_EQ(element.AddText("x < y", 1), 1u);
    EXPECT_EQ(element.AddText("z", 0), 2u);
    EXPECT_EQ(element.Text(0)->StoredText(), "x &lt; y");
    EXPECT_EQ(element.Text(0)->GetText(), "x < y");
    EXPECT_EQ(element.Text(0)->Position(), 1u);
    EXPECT_EQ(element.Text(0)->Owner(), &element);
    EXPECT_EQ(element.Text(1)->Position(), 0u);
}

// A chain 200000 elements deep must survive the depth walk, SetFormat, Verify and destruction
// without running out of stack.
TEST(XmlElement, VeryDeepTreeIsDestroyedWithoutExhaustingTheStack) {
    auto root = std::make_unique<XmlElement>();
    XmlElement* deepest = root.get();
    for (int i = 0; i < 200000; ++i)
        deepest = deepest->AddChildFromText("a");
    EXPECT_EQ(test::TreeDepth(*root), 200000u);
    root->SetFormat({0, 1, 0});
    EXPECT_TRUE(root->Verify());
    root.reset();
}

} // namespace
} // namespace tesvo
