// The update request: its checks and the request for the program's own executable.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "update/UpdateRequest.h"

namespace tesvo {
namespace {

// Builds a request that only sets the size field and `count` default-constructed files, so each
// case of CheckRequest varies one thing at a time. The size defaults to kUpdateRequestSize, which
// the next test shows to be 4460.
UpdateRequest WithFiles(size_t count, uint32_t size = kUpdateRequestSize) {
    UpdateRequest request;
    request.size = size;
    request.files.resize(count);
    return request;
}

// The boundary is that 0 to 100 files pass and 101 is too many, with 0 meaning accepted. When both
// are wrong (101 files, size 4461) the result is BadSize, so the size is checked before the file
// count.
TEST(UpdateRequest, WrongSizeAndTooManyFilesAreRefused) {
    EXPECT_EQ(CheckRequest(WithFiles(1)), 0);
    EXPECT_EQ(CheckRequest(WithFiles(0)), 0);
    EXPECT_EQ(CheckRequest(WithFiles(100)), 0);
    EXPECT_EQ(CheckRequest(WithFiles(101)), UpdateResult::TooManyFiles);
    EXPECT_EQ(CheckRequest(WithFiles(1, 4459)), UpdateResult::BadSize);
    EXPECT_EQ(CheckRequest(WithFiles(1, 0)), UpdateResult::BadSize);
    EXPECT_EQ(CheckRequest(WithFiles(101, 4461)), UpdateResult::BadSize);
}

// Only the file name is lowered, from "TesVo.EXE" to "tesvo.exe"; the folder with its non-ASCII
// name is kept as given. The download address is base + "/tools/" + name, and the hash address
// asks hash.php for "./tools/" + name.
TEST(UpdateRequest, TheProgramsOwnExecutableWithItsNameInLowerCase) {
    const std::filesystem::path folder = PathFromUtf8("/opt/Εφαρμογές/Tesvo");
    const UpdateRequest request =
        ProgramUpdateRequest(folder / "TesVo.EXE", "https://www.tesvo.gr", UpdateMode::Update);
    EXPECT_EQ(request.size, 4460u);
    EXPECT_EQ(request.productName, "Tesvo");
    EXPECT_EQ(request.productId, "{57B6B0DD-3723-4294-BDFA-4DB01DFAD0DE}");
    EXPECT_EQ(request.language, "EN");
    EXPECT_EQ(request.mode, UpdateMode::Update);
    ASSERT_EQ(request.files.size(), 1u);
    const UpdateFile& file = request.files[0];
    EXPECT_EQ(file.localPath, folder / "tesvo.exe");
    EXPECT_EQ(file.downloadUrl, "https://www.tesvo.gr/tools/tesvo.exe");
    EXPECT_EQ(file.hashUrl, "https://www.tesvo.gr/hash.php?file=./tools/tesvo.exe");
    EXPECT_EQ(file.description, "Program Executable");
    EXPECT_FALSE(file.keepNew);
    EXPECT_EQ(file.hashMethod, 1);
}

// The name is percent-encoded byte by byte from UTF-8, so the space becomes %20 and each Greek
// letter two escapes. Only ASCII letters are lowered: "Tesvo" becomes "tesvo" while the capital
// "Ν" stays %CE%9D.
TEST(UpdateRequest, AFileNameOfAnyFormMakesValidAddresses) {
    const UpdateRequest request = ProgramUpdateRequest(
        PathFromUtf8("/opt/Tesvo Νέο.exe"), "http://127.0.0.1:8080", UpdateMode::CheckOnly);
    EXPECT_EQ(request.files[0].downloadUrl,
              "http://127.0.0.1:8080/tools/tesvo%20%CE%9D%CE%AD%CE%BF.exe");
    EXPECT_EQ(request.files[0].hashUrl,
              "http://127.0.0.1:8080/hash.php?file=./tools/tesvo%20%CE%9D%CE%AD%CE%BF.exe");
    EXPECT_EQ(request.mode, UpdateMode::CheckOnly);
}

TEST(UpdateRequest, TheServerIsTheConfiguredOneWhenThereIsOne) {
    const char* fallback = "https://www.tesvo.gr";
    EXPECT_EQ(UpdateServerBase("", fallback), "https://www.tesvo.gr");
    EXPECT_EQ(UpdateServerBase("   ", fallback), "https://www.tesvo.gr");
    EXPECT_EQ(UpdateServerBase(" http://127.0.0.1:8123/ ", fallback), "http://127.0.0.1:8123");
    EXPECT_EQ(UpdateServerBase("https://mirror.school.gr//", fallback), "https://mirror.school.gr");
}

} // namespace
} // namespace tesvo
