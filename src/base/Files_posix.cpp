#include "base/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tesvo {

std::string ReadFailureReason(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular ? std::string() : std::strerror(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
}

std::optional<std::filesystem::path> CreateUniqueFile(const std::filesystem::path& folder,
                                                      std::string_view prefix) {
    // mkstemp fills in the six X and creates the file exclusively.
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).native();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return std::filesystem::path(pattern);
}

} // namespace tesvo

namespace tesvo::detail {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder that holds both names is on disk too.
bool SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot
    ::close(fd);
    return synced;
}

// The backup becomes a second name of the file about to be replaced (no copy, no
// moment without a data file); where the file system has no hard links, a copy.
bool KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0)
        return errno == ENOENT; // nothing to keep yet
    if (!S_ISREG(status.st_mode))
        return false;
    for (uint32_t attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path link = SaveFileName(backup, attempt * 0x51ED27u + 1u);
        if (::link(target.c_str(), link.c_str()) == 0) {
            if (std::rename(link.c_str(), backup.c_str()) == 0)
                return true;
            ::unlink(link.c_str());
            return false;
        }
        if (errno != EEXIST)
            break;
    }
    const std::optional<std::string> old = ReadFileBytes(target);
    return old && WriteFileAtomically(backup, *old);
}

} // namespace

bool WriteNewFile(const std::filesystem::path& temp, std::string_view bytes, bool& exists) {
    exists = false;
    // O_EXCL with O_CREAT never follows a link that stands at the name: it fails.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        exists = errno == EEXIST;
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool ReplaceWithNewFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                        const std::filesystem::path& backup) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && ::chmod(temp.c_str(), status.st_mode & 07777) != 0)
        return false;
    if (!backup.empty() && !KeepBackup(target, backup))
        return false;
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    SyncFolder(target);
    return true;
}

} // namespace tesvo::detail
