/*
 * Computes SHA-1 through CNG. The Sha1 class owns the algorithm handle, the hash handle and the
 * hash object's memory, and it is fed either from memory in pieces or from a file in 64 KiB reads.
 * A failure at any CNG step leaves the hash null, so every later Add and Finish reports failure
 * instead of a digest.
 */
#include "update/Sha1_win.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <vector>

#include "update/Digest.h"

namespace tesvo {
namespace {

// One SHA-1 computation: the algorithm, the hash object and its memory.
class Sha1 {
public:
    Sha1() {
        if (!BCRYPT_SUCCESS(
                BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_SHA1_ALGORITHM, nullptr, 0))) {
            // With no provider, neither handle is set, so the destructor releases nothing.
            algorithm_ = nullptr;
            return;
        }
        DWORD objectSize = 0;
        ULONG got = 0;
        if (!BCRYPT_SUCCESS(BCryptGetProperty(algorithm_, BCRYPT_OBJECT_LENGTH,
                                              reinterpret_cast<PUCHAR>(&objectSize),
                                              sizeof objectSize, &got, 0)))
            return;
        // Windows Vista needs the object's memory from the caller.
        object_.resize(objectSize);
        if (!BCRYPT_SUCCESS(
                BCryptCreateHash(algorithm_, &hash_, object_.data(), objectSize, nullptr, 0, 0)))
            hash_ = nullptr;
    }
    // The destructor body destroys the hash before object_, the memory it uses, is freed along
    // with the members.
    ~Sha1() {
        if (hash_)
            BCryptDestroyHash(hash_);
        if (algorithm_)
            BCryptCloseAlgorithmProvider(algorithm_, 0);
    }
    // Copying is deleted so that each handle is released exactly once.
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    bool Add(const void* bytes, ULONG count) {
        return hash_ && BCRYPT_SUCCESS(BCryptHashData(
                            hash_, static_cast<PUCHAR>(const_cast<void*>(bytes)), count, 0));
    }
    std::optional<std::string> Finish() {
        // kSha1Bytes of digest are turned by DigestToHex into the 40-digit text.
        unsigned char digest[kSha1Bytes] = {};
        if (!hash_ || !BCRYPT_SUCCESS(BCryptFinishHash(hash_, digest, sizeof digest, 0)))
            return std::nullopt;
        return DigestToHex(digest, sizeof digest);
    }

private:
    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
    std::vector<UCHAR> object_;
};

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

} // namespace

std::optional<std::string> Sha1OfBytes(std::string_view bytes) {
    Sha1 sha1;
    // Fed in pieces that fit the interface's 32-bit counts.
    constexpr size_t kPiece = 1u << 30;
    for (size_t offset = 0; offset < bytes.size(); offset += kPiece) {
        const size_t count = std::min(kPiece, bytes.size() - offset);
        if (!sha1.Add(bytes.data() + offset, static_cast<ULONG>(count)))
            return std::nullopt;
    }
    return sha1.Finish();
}

std::optional<std::string> Sha1OfFile(const std::filesystem::path& file) {
    // Others may keep the file open, the running program included.
    const FileHandle handle(CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!handle.Valid())
        return std::nullopt;
    Sha1 sha1;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                      nullptr))
            return std::nullopt;
        // ReadFile reports end of file as success with 0 bytes read.
        if (got == 0)
            return sha1.Finish();
        if (!sha1.Add(buffer.data(), got))
            return std::nullopt;
    }
}

} // namespace tesvo
