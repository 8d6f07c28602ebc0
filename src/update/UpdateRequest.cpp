/*
 * Builds and checks the request the updater runs on. CheckRequest refuses a wrong header size or
 * too many files. ProgramUpdateRequest describes the program's own executable under a server base,
 * and UpdateServerBase picks and trims that base. The lower-cased file name is used for the local
 * path and, URL-encoded, in both server addresses.
 */
#include "update/UpdateRequest.h"

#include "base/Files.h"
#include "update/Url.h"

namespace tesvo {
namespace {

// Letters A-Z in lower case; other characters as they are.
std::string LowerAscii(std::string text) {
    // Only bytes 'A' to 'Z' change, so the bytes of UTF-8 multi-byte sequences pass through
    // untouched.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Only spaces and tabs are trimmed, not line breaks.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

int CheckRequest(const UpdateRequest& request) {
    // The size is checked first, so a request with a wrong size and too many files gets BadSize.
    if (request.size != kUpdateRequestSize)
        return UpdateResult::BadSize;
    if (request.files.size() > kMaxUpdateFiles)
        return UpdateResult::TooManyFiles;
    return 0;
}

UpdateRequest ProgramUpdateRequest(const std::filesystem::path& executable,
                                   std::string_view serverBase, UpdateMode mode) {
    // For example, "Tesvo.EXE" becomes "tesvo.exe", and the local path is rebuilt from that
    // lower-cased name.
    const std::string name = LowerAscii(PathToUtf8(executable.filename()));
    const std::string published = EncodeUrlPath(name);
    UpdateFile file;
    file.localPath = executable.parent_path() / PathFromUtf8(name);
    file.downloadUrl = std::string(serverBase) + "/tools/" + published;
    file.hashUrl = std::string(serverBase) + "/hash.php?file=./tools/" + published;
    file.description = kProgramFileDescription;

    UpdateRequest request;
    request.productName = kUpdateProductName;
    request.productId = kUpdateProductId;
    request.language = "EN";
    request.files.push_back(std::move(file));
    request.mode = mode;
    return request;
}

std::string UpdateServerBase(std::string_view configured, std::string_view fallback) {
    std::string_view base = TrimBlanks(configured);
    // A configured value of only blanks counts as empty. The fallback is used as given, without
    // trimming.
    if (base.empty())
        base = fallback;
    while (!base.empty() && base.back() == '/')
        base.remove_suffix(1);
    return std::string(base);
}

} // namespace tesvo
