// A second start of the program on a data file that is already open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/MainIds.h"
#include "app/Program_win.h"
#include "base/Files.h"
#include "win/UiDriver_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;
using namespace test;

// A started process and whether CreateProcessW succeeded; the handles are closed by Release.
struct Started {
    PROCESS_INFORMATION process{};
    bool ok = false;
};

// Starts the real program file in `folder`, the way a double click on it does.
Started StartProgram(const fs::path& folder, const std::wstring& arguments = L"") {
    // Both handles are valid only when `ok` is true.
    Started started;
    const std::wstring program = TESVO_PROGRAM_FILE;
    // The program path is quoted so paths with spaces survive as the first argument.
    std::wstring command = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    // Brace initialisation sets the size field and zeroes the rest.
    STARTUPINFOW startup{sizeof(startup)};
    // The child's working folder is `folder`, which is how these tests choose the data file;
    // command.data() is writable, as CreateProcessW requires.
    started.ok = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                nullptr, folder.c_str(), &startup, &started.process) != FALSE;
    return started;
}

DWORD WaitForExit(Started& started, DWORD timeoutMs) {
    // On a time-out STILL_ACTIVE is returned, which fails any expectation of exit code 0.
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(started.process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(started.process.hProcess, &code);
    return code;
}

void Release(Started& started) {
    CloseHandle(started.process.hThread);
    CloseHandle(started.process.hProcess);
}

struct OwnedBy {
    DWORD processId;
    HWND found;
};

// Stops the enumeration at the first visible window of the process whose caption is exactly
// "Tesvo"; longer captions are cut to 15 characters and so do not match.
BOOL CALLBACK FindOwned(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<OwnedBy*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t caption[16] = {};
    GetWindowTextW(window, caption, 16);
    if (owner == search->processId && IsWindowVisible(window) && std::wstring(caption) == L"Tesvo") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

TEST(SecondInstance, ASecondStartOnTheSameDataFileShowsTheFirstAndEnds) {
    ScratchFolder folder;
    ScratchFolder otherFolder;
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", ReadDataFile("app-one-teacher.xml")));
    ASSERT_TRUE(WriteFileBytes(otherFolder / "tesvo.xml", ReadDataFile("app-one-teacher.xml")));
    QuietenUpdateQuestion(folder.Path());
    QuietenUpdateQuestion(otherFolder.Path());
    // The in-process program runs in `folder`, the same data file as the first child start.
    const ScopedCurrentFolder inFolder(folder.Path());

    RunWithDriver(
        [&](DWORD ui) {
            HWND main = WaitForWindow(ui, L"Tesvo");
            ASSERT_NE(main, nullptr);
            // Something the second start must not be able to undo.
            PostCommand(main, CMD_ADD_TEACHER);
            TypeIntoInputBox(ui, L"Νέος Εκπαιδευτικός", L"Από το πρώτο παράθυρο");

            // Minimised, then started again on the same folder.
            ShowWindow(main, SW_MINIMIZE);
            // Started while the first window is minimised, on the same data file.
            Started second = StartProgram(folder.Path());
            ASSERT_TRUE(second.ok);
            // The second start ends with 0 within 20 seconds instead of opening a window.
            EXPECT_EQ(WaitForExit(second, 20000), 0u);
            Release(second);
            // The first window is restored, which shows it was brought forward.
            EXPECT_TRUE(WaitUntil([&] { return !IsIconic(main); }));
            EXPECT_TRUE(IsWindow(main));

            // Another data folder is another data file: that start goes ahead.
            Started other = StartProgram(otherFolder.Path());
            ASSERT_TRUE(other.ok);
            // Finds the window of the process started on the other folder.
            OwnedBy search{other.process.dwProcessId, nullptr};
            EXPECT_TRUE(WaitUntil([&] {
                EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&search));
                return search.found != nullptr;
            }, 20000));
            // Closing it lets the process end on its own with 0.
            if (search.found)
                PostMessageW(search.found, WM_CLOSE, 0, 0);
            EXPECT_EQ(WaitForExit(other, 20000), 0u);
            Release(other);

            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_TRUE(WaitUntilClosed(main));
        },
        [] { EXPECT_EQ(RunProgram(L""), 0); });

    // The in-memory change survived, so the second start did not overwrite the file.
    const std::string saved = ReadFileBytes(folder / "tesvo.xml").value_or("");
    EXPECT_NE(saved.find("Από το πρώτο παράθυρο"), std::string::npos);
    // The claim went with the program.
    EXPECT_FALSE(fs::exists(folder / "tesvo.xml.lock"));
    // Both processes left no lock file behind.
    EXPECT_FALSE(fs::exists(otherFolder / "tesvo.xml.lock"));
}

} // namespace
} // namespace tesvo
