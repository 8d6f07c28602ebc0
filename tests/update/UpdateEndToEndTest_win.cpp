// The whole update as a user meets it, with the real program in a folder of its own
// and the test server: the start counter asks, the check finds a newer version, the
// program starts itself again with "-update" and closes saving its data, the second
// instance downloads, verifies and swaps, and the next start runs the new program.
// Also the command "Έλεγχος Αναβαθμίσεων..." against an up-to-date server.
#include <windows.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UpdateFakes.h"
#include "UpdateTestSupport_win.h"
#include "app/MainIds.h"
#include "app/Program_win.h"
#include "base/Files.h"
#include "update/Sha1_win.h"
#include "update/UpdateCheck.h"
#include "win/SystemFolders_win.h"
#include "win/UiDriver_win.h"
#include "win/WinText_win.h"

namespace tesvo {
namespace {

namespace fs = std::filesystem;

// A program started by the test; one left running by a failed test is ended.
class Child {
public:
    Child(const fs::path& program, const fs::path& folder) {
        std::wstring commandLine = L"\"" + program.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           folder.c_str(), &startup, &info)) {
            CloseHandle(info.hThread);
            process_ = info.hProcess;
            id_ = info.dwProcessId;
        }
    }
    Child(HANDLE process, DWORD id) : process_(process), id_(id) {}
    ~Child() {
        if (!process_)
            return;
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_, 1);
        CloseHandle(process_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    // The exit code once the program has ended; -1 on time-out.
    long WaitForExit(DWORD timeoutMs) const {
        if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        return static_cast<long>(code);
    }

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

HWND WaitFor(const std::function<HWND()>& find, int timeoutMs = 60000) {
    HWND found = nullptr;
    test::WaitUntil([&] { return (found = find()) != nullptr; }, timeoutMs);
    return found;
}

TEST(UpdateEndToEnd, TheProgramAsksFindsRestartsItselfElevatedAndIsReplaced) {
    const test::TestServer server;
    ASSERT_TRUE(server.Running()) << "run under tests/update/update_server.py";
    const test::ScratchFolder folder;
    const fs::path program = folder / "tesvo.exe";
    const std::string original = ReadFileBytes(PathFromUtf8(TESVO_PROGRAM_FILE)).value();
    ASSERT_TRUE(WriteFileBytes(program, original));
    // The newer build: the same program with data after its end, which the loader ignores.
    const std::string newer = original + test::ProgramBytes(4096, 7);
    server.Publish("tesvo.exe", newer);
    server.PublishDigest("tesvo.exe", Sha1OfBytes(newer).value());
    const std::string seed = test::ReadDataFile("app-one-teacher.xml");
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", seed));
    ASSERT_TRUE(WriteFileBytes(folder / "up.ini", "[General]\r\nUpdate=0\r\n"));
    const test::ScopedEnvironment updateServer(L"TESVO_UPDATE_SERVER", server.Base());

    const Child first(program, folder.Path());
    ASSERT_TRUE(first.Started());
    HWND question = WaitFor([&] { return test::FindMessageBoxOf(first.Id()); });
    ASSERT_NE(question, nullptr) << "the start counter did not ask";
    EXPECT_EQ(Narrow(test::MessageBoxText(question)), kCheckNowQuestion);
    test::Answer(question, IDYES);
    // The first instance closes by itself once the second has started.
    EXPECT_EQ(first.WaitForExit(60000), 0);

    HWND summary = WaitFor([&] { return test::FindForeignMessageBox(first.Id()); });
    ASSERT_NE(summary, nullptr) << "the update run did not end with its summary";
    DWORD secondId = 0;
    GetWindowThreadProcessId(summary, &secondId);
    const Child second(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                    secondId),
        secondId);
    EXPECT_EQ(Narrow(test::MessageBoxText(summary))
                  .rfind("Total files: \t1\r\nFiles updated: \t1/1\r\nFiles failed: \t0/1", 0),
              0u);
    // The update run has its own window, never the main window.
    EXPECT_NE(test::FindProcessWindowWithControl(secondId, 701), nullptr);
    EXPECT_EQ(test::FindProcessWindowWithControl(secondId, IDC_MAIN_LIST), nullptr);
    test::Answer(summary, IDYES);
    EXPECT_EQ(second.WaitForExit(60000), 0);

    EXPECT_TRUE(ReadFileBytes(program).value_or("") == newer);
    EXPECT_TRUE(ReadFileBytes(folder / "tesvo.exe.old").value_or("") == original);
    EXPECT_FALSE(fs::exists(folder / "tesvo.exe.new"));
    EXPECT_EQ(ReadFileBytes(folder / "tesvo.xml").value_or(""), seed);
    EXPECT_EQ(ReadFileBytes(folder / "up.ini").value_or(""), "[General]\r\nUpdate=20\r\n");

    // The next start runs the new program, which shows its main window and closes normally.
    const Child third(program, folder.Path());
    ASSERT_TRUE(third.Started());
    HWND main =
        WaitFor([&] { return test::FindProcessWindowWithControl(third.Id(), IDC_MAIN_LIST); });
    ASSERT_NE(main, nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(third.WaitForExit(60000), 0);
    EXPECT_EQ(ReadFileBytes(folder / "tesvo.xml").value_or(""), seed);
    EXPECT_EQ(ReadFileBytes(folder / "up.ini").value_or(""), "[General]\r\nUpdate=19\r\n");
}

TEST(UpdateFromTheMainWindow, TheCheckAgainstAnUpToDateServerSaysThereIsNoNewerVersion) {
    const test::TestServer server;
    ASSERT_TRUE(server.Running()) << "run under tests/update/update_server.py";
    const test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileBytes(folder / "tesvo.xml", test::ReadDataFile("app-one-teacher.xml")));
    ASSERT_TRUE(WriteFileBytes(folder / "up.ini", "[General]\r\nUpdate=20\r\n"));
    // The running program is this test program: the server publishes its own digest.
    const std::string name = PathToUtf8(ProgramFile().filename());
    server.PublishDigest(name, Sha1OfFile(ProgramFile()).value());
    const test::ScopedEnvironment updateServer(L"TESVO_UPDATE_SERVER", server.Base());

    const test::ScopedCurrentFolder inFolder(folder.Path());
    test::RunWithDriver(
        [&](DWORD ui) {
            HWND main = test::WaitForWindow(ui, L"Tesvo");
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(GetMenuState(GetMenu(main), CMD_UPDATE_CHECK, MF_BYCOMMAND) & MF_GRAYED, 0u);
            test::PostCommand(main, CMD_UPDATE_CHECK);
            HWND box = test::WaitForMessageBox(ui, 30000);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(test::MessageBoxText(box), L"Δεν υπάρχει νεότερη έκδοση!");
            EXPECT_EQ(test::WindowTitle(box), L"Tesvo");
            test::Answer(box, IDOK);
            ASSERT_TRUE(test::WaitUntilClosed(box));
            PostMessageW(main, WM_CLOSE, 0, 0);
            EXPECT_TRUE(test::WaitUntilClosed(main));
        },
        [] { EXPECT_EQ(RunProgram(L""), 0); });
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], "GET /hash.php?file=./tools/" + name + " HTTP/1.1\tVintar Update");
}

} // namespace
} // namespace tesvo
