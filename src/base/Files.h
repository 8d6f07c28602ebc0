#pragma once
// File access for the core. Paths are std::filesystem::path, which is UTF-16 on
// Windows, so folders with Greek names work; the core passes UTF-8 text around
// and converts at this edge.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tesvo {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The bytes of a whole file, in memory that is not cleared before the read.
struct FileBuffer {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
};
// The whole file, or nothing when it cannot be opened or read (a folder or a pipe
// counts as unreadable). The one way the program reads a file.
std::optional<FileBuffer> ReadFileBuffer(const std::filesystem::path& path);
// The same as a string.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Writes bytes to a fresh temporary file beside the target (created exclusively under
// a new name, never through a link that stands there), flushes it to disk, gives it
// the target's permissions and only then puts it in the target's place; the folder is
// flushed after that. On any failure the target keeps its old contents, the temporary
// file is removed and false is returned. With `backup`, the file that was replaced is
// kept under that name (one generation: an older backup is replaced).
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         const std::filesystem::path& backup = {});

// Removes the temporary files a save left beside `target` when it was stopped midway
// (the program killed, the power gone). The target itself is never touched.
void RemoveStaleSaveFiles(const std::filesystem::path& target);

// Why a file that exists cannot be read, in the system's words ("Permission denied",
// "The process cannot access the file because it is being used by another process.");
// empty when the system gives no reason.
std::string ReadFailureReason(const std::filesystem::path& path);

// Plain write (creating or truncating), for files that are not precious (reports, probes).
bool WriteFileBytes(const std::filesystem::path& target, std::string_view bytes);

// Creates a new empty file in `folder` under a name no file had, beginning with
// `prefix` (the system's temporary-file naming), and returns its path; nothing when
// no file can be created there. Long folders work: no part of the path is cut.
std::optional<std::filesystem::path> CreateUniqueFile(const std::filesystem::path& folder,
                                                      std::string_view prefix);

namespace detail {
// Portable part of CreateUniqueFile: names tried one after another, each created
// exclusively, for where the system's own naming cannot be used.
std::optional<std::filesystem::path> CreateUniqueFileByTrying(const std::filesystem::path& folder,
                                                              std::string_view prefix);
// The name of a save's temporary file for `target`, made unique by `token`.
std::filesystem::path SaveFileName(const std::filesystem::path& target, uint32_t token);
// Platform part of WriteFileAtomically: create `temp` exclusively (false, with
// `exists` set, when something already stands there), write and flush `bytes`.
bool WriteNewFile(const std::filesystem::path& temp, std::string_view bytes, bool& exists);
// Platform part of WriteFileAtomically: put `temp` in the place of `target`, keeping the
// target's permissions and, with `backup`, the replaced file under that name.
bool ReplaceWithNewFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                        const std::filesystem::path& backup);
} // namespace detail

} // namespace tesvo
