// One value of INI text, read and written as the system's profile functions do.
#include <gtest/gtest.h>

#include "update/Ini.h"

namespace tesvo {
namespace {

// One lookup: INI text, section and key, with the value expected, or nullopt when the key is
// absent.
struct ReadCase {
    const char* text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(Ini, ReadsAValueAsTheProfileFunctionsDo) {
    // Section and key names match without regard to case. Spaces around names and values are
    // trimmed, one pair of quotes is removed, and a UTF-8 byte order mark is skipped. Only keys
    // inside the named section count, and ";" lines are comments. An empty value is found as "",
    // unlike a missing key.
    const ReadCase cases[] = {
        {"[General]\r\nUpdate=20\r\n", "General", "Update", "20"},
        {"[general]\nupdate = 7 \n", "General", "Update", "7"},
        {"  [ General ]  \r\n  Update  =  \"12\"  \r\n", "General", "Update", "12"},
        {"\xEF\xBB\xBF[Hash]\r\n1=ABCDEF\r\n", "Hash", "1", "ABCDEF"},
        {"[Other]\r\nUpdate=3\r\n[General]\r\nUpdate=4\r\n", "General", "Update", "4"},
        {"[General]\r\n; Update=9\r\nUpdate=5\r\n", "General", "Update", "5"},
        {"[General]\r\nUpdate=\r\n", "General", "Update", ""},
        {"[General]\r\nUpdates=1\r\n", "General", "Update", std::nullopt},
        {"[Other]\r\nUpdate=3\r\n", "General", "Update", std::nullopt},
        {"Update=3\r\n", "General", "Update", std::nullopt},
        {"<html><body>Not Found</body></html>", "Hash", "1", std::nullopt},
        {"", "Hash", "1", std::nullopt},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(IniValue(c.text, c.section, c.key), c.expected) << c.text;
}

TEST(Ini, WritesOneValueAndKeepsEverythingElse) {
    // An existing key in any case is rewritten in place as Update=19 and the header's case is
    // kept. A new key goes after the section's last entry, before any blank line. A missing
    // section is appended at the end, and a last line without a line end first gets "\r\n". A file
    // that uses "\n" keeps it.
    const std::pair<const char*, const char*> cases[] = {
        {"", "[General]\r\nUpdate=19\r\n"},
        {"[General]\r\nUpdate=20\r\n", "[General]\r\nUpdate=19\r\n"},
        {"[general]\r\n UPDATE = 5\r\n", "[general]\r\nUpdate=19\r\n"},
        {"[General]\r\nOther=x\r\n", "[General]\r\nOther=x\r\nUpdate=19\r\n"},
        {"[General]\r\nOther=x", "[General]\r\nOther=x\r\nUpdate=19\r\n"},
        {"[General]\r\nOther=x\r\n\r\n[Next]\r\ny=1\r\n",
         "[General]\r\nOther=x\r\nUpdate=19\r\n\r\n[Next]\r\ny=1\r\n"},
        {"[Next]\r\ny=1", "[Next]\r\ny=1\r\n[General]\r\nUpdate=19\r\n"},
        {"[Next]\ny=1\n[General]\nUpdate=2\nz=3\n", "[Next]\ny=1\n[General]\nUpdate=19\nz=3\n"},
    };
    for (const auto& [before, after] : cases)
        EXPECT_EQ(WithIniValue(before, "General", "Update", "19"), after) << before;
}

} // namespace
} // namespace tesvo
