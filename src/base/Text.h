#pragma once
// Text helpers shared by every subsystem: UTF-8 <-> UTF-16, the decimal integer
// reading used for every number in the data file, and the number formats the
// views and reports show. Locale-independent, identical in every build.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesvo {

// UTF-16 is only used at the Win32 edge; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Appends what Utf8ToUtf16 gives for `utf8`, for callers that keep one buffer for many texts.
void AppendUtf16(std::u16string& out, std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// At most `count` UTF-16 units of `text`, never ending in the first half of a pair.
std::u16string CutUtf16(std::u16string_view text, size_t count);
// Appends the UTF-8 form of one code point (U+FFFD for values that are not scalar values).
void AppendUtf8(std::string& out, char32_t codePoint);

// Reads a decimal integer the way every number in the data file is read:
// leading white space, an optional sign, digits up to the first other character,
// saturating at the signed 32-bit limits; no digits give 0.
int32_t ParseInt32(std::string_view text);

// Replaces "&", "<", ">" and '"' (and "'" when asked) by their named references, every
// "&" included, so the text shows or reads back exactly as given.
std::string EscapeMarkup(std::string_view text, bool apostrophe);

// The value of one hexadecimal digit (0-9, a-f, A-F), or -1 for any other character.
int HexDigitValue(char c);

// A whole number written with decimal digits only (no blanks, no sign), at most
// 4294967295; nothing for any other text. For counts and positions typed by a user.
std::optional<uint32_t> ParseDigits(std::string_view text);

// "%u" of the value's 32-bit pattern (so -1 writes 4294967295, as the C formatter would).
std::string FormatUnsigned(uint32_t value);
// "%3.2f": two decimals, rounded from the exact binary value, at least three characters.
std::string FormatPoints(double value);
// "%.Nf" with N = `decimals` (0 to 17): rounded from the exact binary value, with a
// point whatever the locale says.
std::string FormatFixed(double value, int decimals);
// A decimal number with an optional sign, point and exponent, read whatever the locale
// says (leading and trailing blanks allowed); nothing for any other text.
std::optional<double> ParseDecimal(std::string_view text);

} // namespace tesvo
