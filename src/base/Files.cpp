/*
 * Converts paths between UTF-8 text and std::filesystem::path, reads whole files into a buffer
 * that grows as needed, and saves files safely. WriteFileAtomically picks a save-file name from
 * SaveFileName, creates it exclusively through the platform's WriteNewFile, then hands it to
 * ReplaceWithNewFile; a failed step removes the save file. RemoveStaleSaveFiles finds leftovers by
 * matching the names SaveFileName produces. CreateUniqueFileByTrying uses the same exclusive
 * creation to claim new names.
 */
#include "base/Files.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>
#include <system_error>

#include "base/Text.h"

namespace tesvo {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
    // Each UTF-16 unit is widened into a wchar_t. Malformed UTF-8 reaches the path as U+FFFD.
    const std::u16string wide = Utf8ToUtf16(utf8);
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
    return std::filesystem::path(std::string(utf8));
#endif
}

std::string PathToUtf8(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
#else
    return path.native();
#endif
}

std::optional<FileBuffer> ReadFileBuffer(const std::filesystem::path& path) {
    // Only regular files: a folder cannot be read, and a pipe would block for ever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The size is a hint only: the bytes are whatever one read until the end gives, so
    // a file rewritten meanwhile is never cut to a size measured before.
    const auto hint = std::filesystem::file_size(path, error);
    // One byte more than the measured size lets the first read end short and hit end of file. For
    // example, a 10-byte file gets capacity 11, reads 10 bytes and stops without growing. An
    // unknown size starts at 64 KiB, and an empty file gets capacity 1.
    size_t capacity = error ? 64 * 1024 : static_cast<size_t>(hint) + 1;
    FileBuffer buffer;
    buffer.data.reset(new char[capacity]); // left as it is: the read fills it
    while (true) {
        // The buffer is full, so it doubles and keeps the bytes read so far. A file that grew from
        // 10 to 30 bytes goes from 11 to 22 to 44.
        if (buffer.size == capacity) {
            std::unique_ptr<char[]> larger(new char[capacity * 2]);
            std::memcpy(larger.get(), buffer.data.get(), buffer.size);
            buffer.data = std::move(larger);
            capacity *= 2;
        }
        in.read(buffer.data.get() + buffer.size,
                static_cast<std::streamsize>(capacity - buffer.size));
        buffer.size += static_cast<size_t>(in.gcount());
        // A short read sets the fail bit together with end of file, so end of file must be tested
        // before the stream's state.
        if (in.eof())
            break;
        if (!in)
            return std::nullopt;
    }
    return buffer;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::optional<FileBuffer> buffer = ReadFileBuffer(path);
    if (!buffer)
        return std::nullopt;
    return std::string(buffer->View());
}

namespace {

constexpr std::string_view kSaveFileMark = ".save-";
constexpr std::string_view kSaveFileEnd = ".tmp";
// The fixed name older versions used for their temporary file.
constexpr std::string_view kOldSaveFileEnd = ".tmp-save";

uint32_t FreshToken() {
    static std::random_device entropy;
    static uint32_t counter = 0;
    return entropy() ^ (++counter * 0x9E3779B9u);
}

// Matches the old fixed name or "<target>.save-<something>.tmp". The middle part must not be
// empty, so "data.db.save-.tmp" is not a save file.
bool IsSaveFileOf(const std::string& name, const std::string& targetName) {
    if (name == targetName + std::string(kOldSaveFileEnd))
        return true;
    const std::string prefix = targetName + std::string(kSaveFileMark);
    return name.size() > prefix.size() + kSaveFileEnd.size() &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - kSaveFileEnd.size(), kSaveFileEnd.size(), kSaveFileEnd) == 0;
}

} // namespace

namespace detail {

std::filesystem::path SaveFileName(const std::filesystem::path& target, uint32_t token) {
    char hex[9];
    // Eight lowercase hex digits plus the terminator fill hex[9]. Token 0x1f gives "0000001f", so
    // the name becomes "data.db.save-0000001f.tmp".
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(token));
    // Using += extends the file name itself instead of adding a path component.
    std::filesystem::path temp = target;
    temp += PathFromUtf8(std::string(kSaveFileMark) + hex + std::string(kSaveFileEnd));
    return temp;
}

std::optional<std::filesystem::path> CreateUniqueFileByTrying(const std::filesystem::path& folder,
                                                              std::string_view prefix) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(FreshToken() & 0xFFFF));
        const std::filesystem::path file = folder / PathFromUtf8(std::string(prefix) + hex + ".tmp");
        bool exists = false;
        // Each name is created empty and exclusively. A name that is already taken leads to
        // another try, up to 64 in all; any other failure ends the search at once.
        if (WriteNewFile(file, {}, exists))
            return file;
        if (!exists)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace detail

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         const std::filesystem::path& backup) {
    // A data file that is a link to a file elsewhere is saved where the link leads.
    std::error_code error;
    std::filesystem::path place = target;
    // The link itself is left alone: the save file and the replacement land beside the file the
    // link points to.
    if (std::filesystem::is_symlink(target, error)) {
        place = std::filesystem::weakly_canonical(target, error);
        if (error)
            return false;
    }
    std::filesystem::path temp;
    for (int attempt = 0;; ++attempt) {
        temp = detail::SaveFileName(place, FreshToken());
        bool exists = false;
        if (detail::WriteNewFile(temp, bytes, exists))
            break;
        if (!exists || attempt >= 16) {
            std::filesystem::remove(temp, error);
            return false;
        }
    }
    // On success the save file has become the target; otherwise it is removed so it does not
    // linger.
    if (detail::ReplaceWithNewFile(temp, place, backup))
        return true;
    std::filesystem::remove(temp, error);
    return false;
}

void RemoveStaleSaveFiles(const std::filesystem::path& target) {
    std::error_code error;
    const std::string targetName = PathToUtf8(target.filename());
    std::filesystem::directory_iterator entries(target.parent_path(), error);
    if (error)
        return;
    // Names are collected first and removed afterwards, so the folder is not changed while it is
    // being iterated.
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : entries) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) &&
            IsSaveFileOf(PathToUtf8(entry.path().filename()), targetName))
            stale.push_back(entry.path());
    }
    for (const auto& file : stale)
        std::filesystem::remove(file, error);
}

bool WriteFileBytes(const std::filesystem::path& target, std::string_view bytes) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's state after the flush reports any failed write. There is no exclusive creation
    // or disk sync here.
    out.flush();
    return static_cast<bool>(out);
}

} // namespace tesvo
