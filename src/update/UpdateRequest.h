#pragma once
// What the program hands the updater: the product, the language of the texts, the
// files with the addresses of their new versions and digests, and the mode. The
// updater sets each file's status.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tesvo {

// The size of the request header the caller states; any other is refused.
inline constexpr uint32_t kUpdateRequestSize = 4460;
inline constexpr size_t kMaxUpdateFiles = 100;

enum class UpdateMode {
    Update = 0,    // the visible run: window, tray icon, downloads and the swap
    CheckOnly = 4, // hidden: only finds out whether a file needs updating
};

enum class FileStatus {
    Updated = 0,     // swapped in; in a check: needs updating
    Failed = 1,      // a download, the digest or a move failed
    UpToDate = 2,    // kept: the local file is the published one (or is never touched)
    NotVerified = 5, // the downloaded file was not the published one; kept
};

// How the expected digest is found: a hash list downloaded from the hash address.
inline constexpr int kHashFromList = 1;

struct UpdateFile {
    std::filesystem::path localPath;
    std::string downloadUrl;
    std::string hashUrl;
    std::string description; // shown in the download text
    bool keepNew = false;    // false: a leftover "<local path>.new" is deleted first
    int hashMethod = kHashFromList;
    FileStatus status = FileStatus::Failed;
};

struct UpdateRequest {
    uint32_t size = kUpdateRequestSize;
    std::string productName; // the window's title and the final box's caption
    std::string productId;
    std::string language = "EN"; // "GR" selects the Greek texts
    std::vector<UpdateFile> files;
    UpdateMode mode = UpdateMode::CheckOnly;
};

// The updater's result codes.
namespace UpdateResult {
inline constexpr int NoneNewer = 0;        // check: every file is up to date (or failed)
inline constexpr int Finished = 1;         // any other finished run
inline constexpr int BadSize = 2;          // refused: wrong request size
inline constexpr int TooManyFiles = 3;     // refused: more than 100 files
inline constexpr int NewerFound = 70;      // check: a file needs updating
inline constexpr int UpdatedDeclined = 98; // update: files updated, the user said No
inline constexpr int CloseAgreed = 99;     // update: the user agreed to close the program
} // namespace UpdateResult

// 0 when the request can run, otherwise the code that refuses it.
int CheckRequest(const UpdateRequest& request);

// The program's own product name and identifier.
inline constexpr char kUpdateProductName[] = "Tesvo";
inline constexpr char kUpdateProductId[] = "{57B6B0DD-3723-4294-BDFA-4DB01DFAD0DE}";
inline constexpr char kProgramFileDescription[] = "Program Executable";

// The request for the program's own executable on the server at `serverBase`
// ("scheme://host[:port]"): the file name in lower case, its new version under
// "/tools/" and its hash list from "/hash.php?file=./tools/<name>".
UpdateRequest ProgramUpdateRequest(const std::filesystem::path& executable,
                                   std::string_view serverBase, UpdateMode mode);

// The server the updates come from: `configured` (an office's mirror, a test server)
// when it says anything, otherwise `fallback`; without a trailing "/".
std::string UpdateServerBase(std::string_view configured, std::string_view fallback);

} // namespace tesvo
