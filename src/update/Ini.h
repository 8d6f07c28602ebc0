#pragma once
// Reading and writing one value of INI text, the way the system's profile functions
// read it: section and key names without regard to case, blanks around names and
// values ignored, a value in matching quotes taken without them.
#include <optional>
#include <string>
#include <string_view>

namespace tesvo {

// The value of `key` in `section`; nothing when the section or the key is missing.
std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key);

// `text` with `key` in `section` set to `value`: the key's line is replaced where it
// exists, otherwise added at the end of the section, or a new section is appended.
// Every other line stays as it was.
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

} // namespace tesvo
