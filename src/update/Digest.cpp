/*
 * Writes digests as upper-case hexadecimal and checks and compares digest text by digit value, so
 * case never matters. A comparison first requires both texts to be well-formed SHA-1 text of
 * exactly 40 digits.
 */
#include "update/Digest.h"

#include "base/Text.h"

namespace tesvo {

std::string DigestToHex(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High nibble first: the byte 0xA5 becomes "A5".
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

bool IsSha1Text(std::string_view text) {
    if (text.size() != kSha1Bytes * 2)
        return false;
    for (char c : text) {
        if (HexDigitValue(c) < 0)
            return false;
    }
    return true;
}

bool SameDigest(std::string_view a, std::string_view b) {
    if (!IsSha1Text(a) || !IsSha1Text(b))
        return false;
    // Both texts are 40 digits here, so indexing b is in range; "a" and "A" give the same value.
    for (size_t i = 0; i < a.size(); ++i) {
        if (HexDigitValue(a[i]) != HexDigitValue(b[i]))
            return false;
    }
    return true;
}

} // namespace tesvo
