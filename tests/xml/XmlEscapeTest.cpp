/*
 * Checks Escape and Unescape, which convert between plain text and the escaped text stored in XML,
 * against tables of inputs and expected outputs. Escape replaces the five markup characters but
 * leaves complete decimal or hex numeric references as they are; Unescape decodes the five named
 * references and numeric ones, taking numbers modulo 65536 and turning surrogate code points into
 * the replacement character. A round-trip test ties the two together, and a last test pins the
 * version that GetXmlVersion reports.
 */
#include <gtest/gtest.h>

#include "xml/Xml.h"

namespace tesvo {
namespace {

const std::string kOmega = "\xCE\xA9";           // U+03A9
const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// text is the plain form and stored the escaped form; the Unescape tests read each pair in the
// other direction.
struct EscapeCase {
    std::string text;
    std::string stored;
};

TEST(Escape, ReplacesMarkupCharactersAndKeepsCompleteNumericReferences) {
    const EscapeCase cases[] = {
        {"", ""},
        {"plain Ωμέγα", "plain Ωμέγα"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &apos;single&apos;"},
        {"A&B", "A&amp;B"},
        {"&amp;", "&amp;amp;"}, // an escaped reference is escaped again
        {"&#65;", "&#65;"},
        {"x&#x3A9;y", "x&#x3A9;y"},
        {"&#X3a9;", "&#X3a9;"},
        // Anything short of a complete numeric reference is an ordinary ampersand.
        {"A&#B", "A&amp;#B"},
        {"&#65", "&amp;#65"},
        {"&#", "&amp;#"},
        {"&#;", "&amp;#;"},
        {"&#x;", "&amp;#x;"},
        {"&#xZ1;", "&amp;#xZ1;"},
        {"&#12a;", "&amp;#12a;"},
        {"&", "&amp;"},
    };
    // Streaming the input names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(Escape(c.text), c.stored) << c.text;
}

TEST(Unescape, TurnsReferencesBackIntoCharacters) {
    // Each numeric case checks how a reference ends or wraps: a missing semicolon, any terminator
    // character, and numbers far past 16 bits.
    const EscapeCase cases[] = {
        {"", ""},
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"&#65;", "A"},
        {"&#x3A9;", kOmega},
        {"&#X3a9;", kOmega},
        {"a&#0;b", "ab"},                    // 0 names nothing
        {"&#65", "A"},                       // a reference may end with the text
        {"&#65A", "A"},                      // the terminator is skipped whatever it is
        {"&#4294968233;", kOmega},           // 2^32 + 0x3A9: taken modulo 65536
        {"&#18446744073709552553;", kOmega}, // 2^64 + 0x3A9
        {"&#x100003A9;", kOmega},
        {"&#1000000000000000000000000000000;", ""}, // 10^30 is 0 modulo 65536
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unescape(c.text), c.stored) << c.text;
}

TEST(Unescape, CopiesAnAmpersandThatStartsNoKnownReference) {
    // Unknown names, upper-case names, missing semicolons and digitless references all leave the
    // text untouched.
    const char* cases[] = {"&",   "a & b", "&nbsp;", "&LT;",  "&amp",  "&#",  "&#;",
                           "&#B", "A&#B",  "&#x;",   "&#xG;", "&&&&&", "&#x", "&apos"};
    for (const char* text : cases)
        EXPECT_EQ(Unescape(text), text) << text;
}

TEST(Unescape, ReferenceToASurrogateGivesTheReplacementCharacter) {
    EXPECT_EQ(Unescape("&#55296;"), kReplacement); // 0xD800
    EXPECT_EQ(Unescape("&#xDFFF;"), kReplacement);
    // A high and low surrogate given as two references become two replacement characters, not one
    // combined character.
    EXPECT_EQ(Unescape("&#xD83D;&#xDE00;"), kReplacement + kReplacement);
    EXPECT_EQ(Unescape("&#xD7FF;"), "\xED\x9F\xBF"); // just below the range
    EXPECT_EQ(Unescape("&#xE000;"), "\xEE\x80\x80"); // just above it
}

TEST(Unescape, VeryLongNumbersAndAmpersandRunsEnd) {
    // A hundred thousand digits still decode to a 16-bit value, and a long run of ampersands comes
    // back unchanged, so neither input makes the decoder misbehave.
    EXPECT_EQ(Unescape("&#" + std::string(100000, '9') + ";x"), "\xEF\xBF\xBF"
                                                                "x"); // 0xFFFF
    const std::string ampersands(100000, '&');
    EXPECT_EQ(Unescape(ampersands), ampersands);
}

TEST(EscapeAndUnescape, TextReadsBackExactlyAsGiven) {
    // Every text without a complete numeric reference survives the round trip.
    const char* texts[] = {"A&#B",     "&#",       "&#x",       "&#65",      "&amp;",
                           "&lt;&gt;", "a&#12a;b", "<\"'&'\">", "&&#&#x&#;", "Σχολείο & Γυμνάσιο",
                           "&#xZZ;",   ""};
    // Escape turns every ampersand here into a reference, because none starts a complete numeric
    // reference, so Unescape gives back exactly the original.
    for (const char* text : texts)
        EXPECT_EQ(Unescape(Escape(text)), text) << text;
}

TEST(XmlVersion, IsOneNinetyNine) {
    const XmlVersion version = GetXmlVersion();
    EXPECT_EQ(version.major, 1u);
    EXPECT_EQ(version.minor, 99u);
    EXPECT_STREQ(version.date, "30-01-2011");
}

} // namespace
} // namespace tesvo
