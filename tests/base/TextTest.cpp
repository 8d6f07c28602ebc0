/*
 * Tests the text helpers with fixed tables and, for FormatPoints, with a large generated sweep
 * checked against snprintf. Integer parsing is checked for leading blanks, trailing junk and
 * clamping at the 32-bit limits. Strict digit parsing, hex digit values and unsigned formatting
 * are checked at their edges. UTF-8/UTF-16 conversion is checked for round trips and replacement
 * characters. The fixed-point formatters and the decimal parser are checked for how exact binary
 * values round and for reading that ignores the locale.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tesvo {
namespace {

TEST(ParseInt32, ReadsLikeTheDataFileReader) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"  42", 42},
        {"\t-7x", -7},
        {"+5", 5},
        {"2005-2006", 2005},
        {"07", 7},
        {"- 3", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"4294967295", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
        {"99999999999999999999999", INT32_MAX},
    };
    // The table sets the rules: leading blanks and one sign are skipped, reading stops at the
    // first non-digit ("2005-2006" gives 2005), a sign not followed directly by a digit gives 0,
    // and values past either limit clamp to INT32_MAX or INT32_MIN instead of wrapping.
    for (const Case& c : cases)
        EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(FormatPoints, TwoDecimalsRoundedFromTheBinaryValue) {
    EXPECT_EQ(FormatPoints(0.0f), "0.00");
    EXPECT_EQ(FormatPoints(0.62f), "0.62");
    // 1.1666666f rounds up at the third decimal, giving 1.17.
    EXPECT_EQ(FormatPoints(1.1666666f), "1.17");
    EXPECT_EQ(FormatPoints(18.08f), "18.08");
    EXPECT_EQ(FormatPoints(-0.62f), "-0.62");
    // Exact binary ties round to even, the same in every build.
    EXPECT_EQ(FormatPoints(0.125), "0.12");
    EXPECT_EQ(FormatPoints(0.375), "0.38");
    // 2147483647 × 7 / 12 = 1252698794.0833…, so the result is printed in full with ".08" and no
    // exponent.
    EXPECT_EQ(FormatPoints(2147483647.0 * 7 / 12), "1252698794.08"); // wide values keep every digit
}

// Every figure goes through FormatPoints: it must print exactly what "%3.2f" prints,
// ties and signs included, for floats of every size the points can take.
TEST(FormatPoints, AgreesWithTheCFormatterEverywhere) {
    // A fixed seed makes the sweep the same on every run; next() is a xorshift step that returns
    // 64 fresh bits on each call.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    // Hand-picked values: decimal ties that binary cannot hold exactly, exact ties, signed zero,
    // and very large and subnormal magnitudes.
    std::vector<double> values = {0.005,  0.015,  0.025,   1.005, 2.675, -0.005, -0.0,
                                  -0.001, 1e15,   -1e15,   1e300, 0.125, 0.375,  1.0 / 3,
                                  4.255,  1e-300, 123.455, 5e-324};
    for (int i = 0; i < 200000; ++i) {
        // The low 32 bits are reinterpreted as a float, which reaches every exponent; NaN and
        // infinities are skipped, so only finite values are compared.
        const uint64_t bits = next();
        float asFloat;
        const uint32_t low = static_cast<uint32_t>(bits);
        std::memcpy(&asFloat, &low, sizeof asFloat);
        if (std::isfinite(asFloat))
            values.push_back(asFloat);
        // Sums of two floats, as the views show them, and hundredths near ties.
        values.push_back(static_cast<double>(static_cast<int32_t>(bits >> 32)) / 100.0 + 0.005);
        // A value divided by 7 plus another divided by 12, each done in float and then added in
        // double, gives many repeating fractions.
        values.push_back(static_cast<double>(static_cast<float>((bits >> 20) % 100000000) / 7.0f) +
                         static_cast<double>(static_cast<float>((bits >> 3) % 1000) / 12.0f));
    }
    for (const double value : values) {
        // 512 bytes are enough for "%3.2f" of 1e300, which prints more than 300 digits.
        char expected[512];
        std::snprintf(expected, sizeof expected, "%3.2f", value);
        // ASSERT stops at the first mismatch, and the hex float in the message shows the exact
        // bits of the value that failed.
        ASSERT_EQ(FormatPoints(value), expected) << std::hexfloat << value;
    }
}

TEST(ParseDigits, DigitsOnlyWithin32Bits) {
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"0", 0u},          {"12", 12u},          {"00000000000012", 12u},
        {"4294967295", 4294967295u}, {"4294967296", std::nullopt}, {"99999999999", std::nullopt},
        {"", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
        {"-1", std::nullopt}, {"+1", std::nullopt}, {"1x", std::nullopt}, {"١", std::nullopt},
    };
    // ParseDigits accepts only ASCII digits that make up the whole text, leading zeros allowed;
    // blanks, signs, other digit scripts and anything above 4294967295 give nullopt.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseDigits(text), expected) << text;
}

TEST(HexDigitValue, BothCasesAndNothingElse) {
    const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'a', 10},  {'f', 15},   {'A', 10},
                                          {'F', 15}, {'g', -1}, {'G', -1},  {'/', -1},   {':', -1},
                                          {'@', -1}, {'`', -1}, {'\0', -1}, {'\xCE', -1}};
    // The neighbours of each range ('/', ':', '@', '`', 'g', 'G') check the bounds, and a
    // non-ASCII byte gives -1 as well; the message casts to int because some of these chars do not
    // print.
    for (const auto& [c, expected] : cases)
        EXPECT_EQ(HexDigitValue(c), expected) << static_cast<int>(c);
}

TEST(FormatUnsigned, WritesThe32BitPattern) {
    EXPECT_EQ(FormatUnsigned(0), "0");
    EXPECT_EQ(FormatUnsigned(4294967295u), "4294967295");
    // -1 cast to uint32_t is the all-ones pattern, so it prints the same as the maximum.
    EXPECT_EQ(FormatUnsigned(static_cast<uint32_t>(-1)), "4294967295");
}

TEST(Utf, GreekRoundTripsAndBadInputIsReplaced) {
    const std::string greek = "ΑΙΤΩΛΙΚΟ €";
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(greek)), greek);
    EXPECT_EQ(Utf8ToUtf16("\xCE\xA9"), u"\u03A9");
    // A stray 0xFF byte becomes a single U+FFFD, and decoding picks up again at the next byte.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD"); // truncated sequence
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx"); // lone surrogate
    // A code point above U+FFFF survives as a surrogate pair and comes back as four UTF-8 bytes.
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // Appending keeps what the buffer holds, pairs included.
    std::u16string buffer = u"\u03A9";
    // AppendUtf16 adds to the end of the buffer instead of replacing it.
    AppendUtf16(buffer, "\xF0\x9F\x98\x80" "a");
    EXPECT_EQ(buffer, u"\u03A9\U0001F600a");
}

} // namespace
} // namespace tesvo

namespace tesvo {
namespace {

// Rounding works on the double's exact binary value: 8.25 is an exact tie and goes to even (8.2),
// 8.35 is stored a little below 8.35 and gives 8.3, and 2.5 and 3.5 go to the even neighbours 2
// and 4.
TEST(FormatFixed, RoundsTheExactValueAsTheCFormatterDoes) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 6, "12.500000"}, {12.5, 1, "12.5"},  {8.25, 1, "8.2"},   {8.35, 1, "8.3"},
        {0.2f, 1, "0.2"},       {1.0f, 1, "1.0"},   {-0.25, 1, "-0.2"}, {-0.0, 1, "-0.0"},
        {2.5, 0, "2"},          {3.5, 0, "4"},      {1e21, 2, "1000000000000000000000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(ParseDecimal, NumbersWithAPointWhateverTheLocale) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"3.5", 3.5},     {" -12.25\r\n", -12.25}, {"+2", 2.0},        {"1e3", 1000.0},
        {"1,5", {}},      {"", {}},                {"  ", {}},         {"abc", {}},
        {"+-1", {}},      {"2.5%", {}},
    };
    // Only a point counts as the decimal mark, so "1,5" fails; surrounding blanks and CR LF are
    // allowed, an exponent is read, and trailing text such as "%" makes the parse fail.
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

} // namespace
} // namespace tesvo
