#pragma once
// File access for the core. Paths are std::filesystem::path, which is UTF-16 on
// Windows, so folders with Greek names work; the core passes UTF-8 text around
// and converts at this edge.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tesvo {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes bytes to a temporary file beside the target, flushes it to disk and only
// then replaces the target. On any failure the target keeps its old contents, the
// temporary file is removed and false is returned.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Plain write (creating or truncating), for files that are not precious (reports, probes).
bool WriteFileBytes(const std::filesystem::path& target, std::string_view bytes);

namespace detail {
// Platform part of WriteFileAtomically: write and flush `bytes` to `temp`, then move it over
// `target`.
bool WriteFlushAndReplace(const std::filesystem::path& temp, const std::filesystem::path& target,
                          std::string_view bytes);
} // namespace detail

} // namespace tesvo
