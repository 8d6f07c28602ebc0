/*
 * Converts text between UTF-8 and UTF-16, replacing malformed input with U+FFFD so that each
 * direction always yields valid output. AppendUtf16 decodes through DecodeUtf8 and Utf16ToUtf8
 * encodes through AppendUtf8. The parsers accept strictly or saturate as each function states.
 * FormatPoints tries an exact integer path first and falls back to snprintf only near rounding
 * ties.
 */
#include "base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <cstdio>
#include <limits>
#include <system_error>

namespace tesvo {

void AppendUtf8(std::string& out, char32_t cp) {
    // Values past U+10FFFF and lone surrogates become U+FFFD, so the output is always valid UTF-8.
    // An unpaired 0xD800 coming from Utf16ToUtf8 is written as EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // Example, U+03B1: 0x3B1>>6 is 0xE, giving 0xCE; 0x3B1&0x3F is 0x31, giving 0xB1.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input gives U+FFFD
// and consumes one byte, so decoding always makes progress.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    // The cast to unsigned makes bytes from 0x80 up compare as positive values.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // The minimum rejects overlong forms. C0 80 decodes to 0, which is below 0x80, so it yields
    // U+FFFD and consumes one byte; the lone 0x80 then yields a second U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return cp;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    AppendUtf16(out, utf8);
    return out;
}

void AppendUtf16(std::u16string& out, std::string_view utf8) {
    // One reservation is enough, because no UTF-8 sequence produces more UTF-16 units than it has
    // bytes.
    out.reserve(out.size() + utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, i);
        // Example, U+1F600: v is 0xF600, v>>10 is 0x3D giving 0xD83D, and v&0x3FF is 0x200 giving
        // 0xDE00.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // Only a high half followed by a low half are combined. A lone half passes to AppendUtf8,
        // which writes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string CutUtf16(std::u16string_view text, size_t count) {
    if (text.size() <= count)
        return std::u16string(text);
    // A cut that would leave a high surrogate without its partner drops it as well. With "a" plus
    // a pair and count 2, only "a" remains.
    const bool endsInFirstHalf = count > 0 && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF;
    if (endsInFirstHalf)
        --count;
    return std::u16string(text.substr(0, count));
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<uint32_t> ParseDigits(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // The loop keeps at least one character, so "000" still parses as 0 and "0000000042" fits the
    // digit limit.
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1); // leading zeros change nothing
    // Ten digits always fit in 64 bits, so overflow is checked once at the end. "4294967296" is
    // refused there.
    if (text.size() > 10)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

int32_t ParseInt32(std::string_view text) {
    size_t i = 0;
    // Skips the space and the control characters from \t to \r.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing once past the limit, so any number of digits
    // saturates.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    // The negative limit is 2147483648, so "-2147483648" gives INT32_MIN and "99999999999" gives
    // 2147483647. Parsing stops at the first non-digit, and text with no digits gives 0.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

std::string EscapeMarkup(std::string_view text, bool apostrophe) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            // Without the flag, an apostrophe falls through and is copied unchanged.
            if (apostrophe) {
                out += "&apos;";
                break;
            }
            [[fallthrough]];
        default:
            out += c;
        }
    }
    return out;
}

std::string FormatUnsigned(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(value));
    return buffer;
}

namespace {

// "%3.2f" of a value whose hundredfold, computed in double, lies clearly away from a
// rounding tie: the computed product then rounds to the same whole number as the exact
// one, so the digits can be written from it. False where a tie is too close to tell
// (or the value is out of range): the C formatter decides those.
bool FormatPointsQuickly(double value, std::string& out) {
    const double hundredfold = value * 100.0;
    const double magnitude = std::fabs(hundredfold);
    // The negated test also sends NaN to the formatter.
    if (!(magnitude < 1e15))
        return false;
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole;
    // The product's error is at most half a unit in its last place; stay several away.
    const double margin = std::ldexp(std::max(magnitude, 1.0), -48);
    if (std::fabs(fraction - 0.5) <= margin)
        return false;
    uint64_t cents = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    // At least three digits, with the point after two, so 7 cents becomes "0.07" and 250 becomes
    // "2.50".
    for (int i = 0; i < 3 || cents > 0; ++i) {
        if (i == 2)
            *--at = '.';
        *--at = static_cast<char>('0' + cents % 10);
        cents /= 10;
    }
    // The sign comes from the value, as the C formatter shows it ("-0.00" included).
    if (std::signbit(value))
        *--at = '-';
    out.assign(at, end);
    return true;
}

} // namespace

std::string FormatPoints(double value) {
    std::string text;
    if (FormatPointsQuickly(value, text))
        return text;
    char buffer[512];
    // 512 bytes hold even the largest double written in full.
    std::snprintf(buffer, sizeof buffer, "%3.2f", value);
    return buffer;
}

std::string FormatFixed(double value, int decimals) {
    // Out-of-range counts are clamped, so -3 becomes 0 and 40 becomes 17.
    decimals = std::clamp(decimals, 0, 17);
    // Enough for the largest double written out in full with 17 decimals.
    char buffer[400];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

std::optional<double> ParseDecimal(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars takes no "+" sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed: "1.5x" and empty text give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace tesvo
