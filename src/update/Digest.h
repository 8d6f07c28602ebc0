#pragma once
// SHA-1 digests as text: 40 hexadecimal digits, written in upper case and compared
// without regard to case.
#include <cstddef>
#include <string>
#include <string_view>

namespace tesvo {

inline constexpr size_t kSha1Bytes = 20;

// Each byte as "%02X", no separators.
std::string DigestToHex(const unsigned char* bytes, size_t count);
// Exactly 40 hexadecimal digits in either case.
bool IsSha1Text(std::string_view text);
// Two well-formed digests that name the same bytes; a malformed one never matches.
bool SameDigest(std::string_view a, std::string_view b);

} // namespace tesvo
