#include "xml/Xml.h"

#include "base/Text.h"

namespace tesvo {

namespace {

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the digits of a numeric reference starting at text[amp] ("&#...") begin and in
// which base; base 0 when no digit follows, so it is no reference at all.
struct NumericDigits {
    size_t first;
    int base;
};

NumericDigits FindNumericDigits(std::string_view text, size_t amp) {
    const size_t afterHash = amp + 2;
    if (afterHash + 1 < text.size() && (text[afterHash] == 'x' || text[afterHash] == 'X') &&
        HexDigitValue(text[afterHash + 1]) >= 0)
        return {afterHash + 1, 16};
    if (afterHash < text.size() && IsDecimalDigit(text[afterHash]))
        return {afterHash, 10};
    return {afterHash, 0};
}

size_t SkipDigits(std::string_view text, size_t i, int base) {
    while (i < text.size() && (base == 16 ? HexDigitValue(text[i]) >= 0 : IsDecimalDigit(text[i])))
        ++i;
    return i;
}

bool StartsNumericReference(std::string_view text, size_t amp) {
    return amp + 1 < text.size() && text[amp + 1] == '#';
}

// "&#digits;" or "&#xhex;" in full, the only ampersand that escaping leaves alone:
// a reference typed into a value is meant to stay a reference, while any other
// ampersand must read back as itself.
bool IsCompleteNumericReference(std::string_view text, size_t amp) {
    if (!StartsNumericReference(text, amp))
        return false;
    const NumericDigits digits = FindNumericDigits(text, amp);
    if (digits.base == 0)
        return false;
    const size_t end = SkipDigits(text, digits.first, digits.base);
    return end < text.size() && text[end] == ';';
}

const char* EscapeFor(char c) {
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return nullptr;
    }
}

bool NeedsEscaping(char c) {
    return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
}

// Appends the character a numeric reference names: the number modulo 65536 taken as
// one UTF-16 code unit. 0 names nothing; a lone surrogate cannot stand for a
// character and becomes U+FFFD.
void AppendCodeUnit(std::string& out, uint32_t unit) {
    if (unit == 0)
        return;
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
}

// Decodes the reference at text[amp] into out and returns how many bytes it took.
// An ampersand that starts no known reference is copied as it stands.
size_t DecodeReference(std::string_view text, size_t amp, std::string& out) {
    if (StartsNumericReference(text, amp)) {
        const NumericDigits digits = FindNumericDigits(text, amp);
        if (digits.base != 0) {
            uint32_t unit = 0;
            size_t i = digits.first;
            for (; i < text.size(); ++i) {
                const int value = digits.base == 16
                                      ? HexDigitValue(text[i])
                                      : (IsDecimalDigit(text[i]) ? text[i] - '0' : -1);
                if (value < 0)
                    break;
                // Reducing at every step keeps any number of digits exact modulo 65536.
                unit = (unit * static_cast<uint32_t>(digits.base) + static_cast<uint32_t>(value)) &
                       0xFFFF;
            }
            AppendCodeUnit(out, unit);
            // The character after the digits is the reference's terminator, whatever it is.
            return (i < text.size() ? i + 1 : i) - amp;
        }
    }
    static const struct {
        std::string_view reference;
        char character;
    } named[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    const std::string_view rest = text.substr(amp);
    for (const auto& entry : named) {
        if (rest.substr(0, entry.reference.size()) == entry.reference) {
            out.push_back(entry.character);
            return entry.reference.size();
        }
    }
    out.push_back('&');
    return 1;
}

} // namespace

std::string Escape(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && !NeedsEscaping(text[i]))
        ++i;
    if (i == text.size())
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    out.append(text.substr(0, i));
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            if (IsCompleteNumericReference(text, i))
                out.push_back('&');
            else
                out.append("&amp;");
        } else if (const char* reference = EscapeFor(c)) {
            out.append(reference);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string Unescape(std::string_view stored) {
    size_t amp = stored.find('&');
    if (amp == std::string_view::npos)
        return std::string(stored);
    std::string out;
    out.reserve(stored.size());
    size_t i = 0;
    while (amp != std::string_view::npos) {
        out.append(stored.substr(i, amp - i));
        i = amp + DecodeReference(stored, amp, out);
        amp = stored.find('&', i);
    }
    out.append(stored.substr(i));
    return out;
}

} // namespace tesvo
