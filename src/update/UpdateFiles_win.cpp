/*
 * Implements the update file operations with Win32 calls: hashing and reading are delegated, while
 * deleting, appending and moving are done directly and report success as a bool.
 */
#include "update/UpdateFiles_win.h"

#include <windows.h>

#include "base/Files.h"
#include "update/Sha1_win.h"
#include "win/SystemFolders_win.h"

namespace tesvo {

std::optional<std::string> WinUpdateFiles::Sha1Hex(const std::filesystem::path& file) {
    return Sha1OfFile(file);
}

std::optional<std::string> WinUpdateFiles::ReadText(const std::filesystem::path& file) {
    return ReadFileBytes(file);
}

bool WinUpdateFiles::Remove(const std::filesystem::path& file) {
    if (DeleteFileW(file.c_str()))
        return true;
    const DWORD error = GetLastError();
    // A file or folder that is already missing counts as removed, as the interface requires.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool WinUpdateFiles::Append(const std::filesystem::path& file, std::string_view bytes) {
    // OPEN_ALWAYS creates the file when it is missing, and FILE_SHARE_READ lets others read it
    // during the write.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER start{};
    bool ok = SetFilePointerEx(handle, start, nullptr, FILE_END) != FALSE;
    size_t written = 0;
    while (ok && written < bytes.size()) {
        DWORD count = 0;
        ok = WriteFile(handle, bytes.data() + written, static_cast<DWORD>(bytes.size() - written),
                       &count, nullptr) != FALSE &&
             count > 0;
        written += count;
    }
    ok = ok && FlushFileBuffers(handle) != FALSE;
    // The handle is always closed, even after a failed write. The result is true only when the
    // write, the flush and the close all succeeded.
    return CloseHandle(handle) != FALSE && ok;
}

bool WinUpdateFiles::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move is on disk.
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

std::filesystem::path WinUpdateFiles::TemporaryFolder() {
    return tesvo::TemporaryFolder();
}

} // namespace tesvo
