#include "base/Files.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "base/Text.h"

namespace tesvo {

std::string ReadFailureReason(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return {};
    }
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string reason;
    if (text && length > 0)
        reason.assign(text, text + length);
    if (text)
        LocalFree(text);
    while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n' || reason.back() == u' '))
        reason.pop_back();
    if (reason.empty())
        return "error " + std::to_string(error);
    return Utf16ToUtf8(reason);
}

std::optional<std::filesystem::path> CreateUniqueFile(const std::filesystem::path& folder,
                                                      std::string_view prefix) {
    // The system's naming takes folders shorter than MAX_PATH - 14 characters and
    // answers into a MAX_PATH buffer; longer folders get names made here instead.
    const std::wstring& folderText = folder.native();
    if (folderText.size() < MAX_PATH - 14) {
        const std::u16string widePrefix = Utf8ToUtf16(prefix);
        const std::wstring prefixText(widePrefix.begin(), widePrefix.end());
        std::wstring name(MAX_PATH + 1, L'\0');
        if (GetTempFileNameW(folderText.c_str(), prefixText.c_str(), 0, name.data()) != 0) {
            name.resize(wcslen(name.c_str()));
            return std::filesystem::path(name);
        }
    }
    return detail::CreateUniqueFileByTrying(folder, prefix);
}

} // namespace tesvo

namespace tesvo::detail {

bool WriteNewFile(const std::filesystem::path& temp, std::string_view bytes, bool& exists) {
    exists = false;
    // CREATE_NEW fails where anything stands at the name, a link included.
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return false;
    }
    size_t written = 0;
    bool ok = true;
    while (ok && written < bytes.size()) {
        DWORD chunk = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 30));
        ok = WriteFile(file, bytes.data() + written, want, &chunk, nullptr) && chunk > 0;
        written += chunk;
    }
    ok = ok && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    return ok;
}

bool ReplaceWithNewFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                        const std::filesystem::path& backup) {
    const bool targetExists = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (targetExists) {
        // ReplaceFile keeps the replaced file's attributes and permissions, and can keep
        // the replaced file itself as the backup.
        if (ReplaceFileW(target.c_str(), temp.c_str(), backup.empty() ? nullptr : backup.c_str(),
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return true;
        if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
            // The old file went to the backup name but the new one could not follow:
            // finish the move, or put the old file back, so the data file never goes.
            if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
                return true;
            if (!backup.empty())
                MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
            return false;
        }
        // Where the system cannot replace (some network folders): a copy for the backup,
        // then a move.
        if (!backup.empty() && !CopyFileW(target.c_str(), backup.c_str(), FALSE))
            return false;
    }
    return MoveFileExW(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace tesvo::detail
