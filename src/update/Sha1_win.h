#pragma once
// SHA-1 computed by the system's cryptography (CNG), as 40 upper-case hexadecimal digits.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tesvo {

std::optional<std::string> Sha1OfBytes(std::string_view bytes);
// Nothing when the file cannot be opened or read.
std::optional<std::string> Sha1OfFile(const std::filesystem::path& file);

} // namespace tesvo
