#include "app/Program_win.h"

#include <commctrl.h>
#include <objbase.h>
#include <ole2.h>
#include <winsock2.h>

#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/DataFile.h"
#include "app/DataFolder.h"
#include "app/Dialog_win.h"
#include "app/MainWindow_win.h"
#include "app/SystemFolders_win.h"
#include "app/WinText_win.h"

namespace tesvo {
namespace {

void ShowMessage(HWND owner, const std::string& text, UINT flags,
                 const wchar_t* caption = L"Tesvo") {
    MessageBoxW(owner, Widen(text).c_str(), caption, flags);
}

void InitialiseCommonControls() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_DATE_CLASSES |
                                                        ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                        ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);
}

std::filesystem::path ChooseDataFolderOnThisSystem() {
    DataFolderSystem system;
    system.workingFolder = WorkingFolder();
    system.documentsFolder = DocumentsFolder;
    system.profileFolder = ProfileFolder;
    system.probe = ProbeFolderWritable;
    return ChooseDataFolder(system);
}

// Writes the document back unless the user chose to exit without saving; any
// failure is told, since the user would otherwise believe the data was kept.
void SaveAtExit(AppState& state) {
    if (!state.document)
        return;
    switch (SaveDataFile(*state.document)) {
    case SaveResult::Saved:
        break;
    case SaveResult::NotSound:
        MessageBoxW(nullptr, Widen(kNotSavedMessage).c_str(), nullptr, MB_OK);
        break;
    case SaveResult::WriteFailed:
        ShowMessage(nullptr, WriteFailedMessage(state.dataFile), MB_OK | MB_ICONERROR);
        break;
    }
    state.document.reset();
}

int RunMainProgram() {
    HICON icon = LoadIconW(ProgramInstance(), L"ICON_1");
    InitialiseCommonControls();

    AppState state;
    state.tempFolder = TemporaryFolder();
    state.dataFolder = ChooseDataFolderOnThisSystem();
    state.dataFile = state.dataFolder / kDataFileName;
    SeedDataFile(state.dataFile, WorkingFolder() / kDataFileName);

    LoadedData loaded = LoadDataFile(state.dataFile);
    state.document = std::move(loaded.document);
    if (loaded.unreadable)
        ShowMessage(nullptr, UnreadableDataFileMessage(loaded, state.dataFile),
                    MB_OK | MB_ICONWARNING);

    RunMainWindow(state, icon);

    SaveAtExit(state);
    return 0;
}

} // namespace

int RunProgram(const std::wstring& arguments) {
    OleInitialize(nullptr);
    WSADATA winsock{};
    const bool winsockStarted = WSAStartup(MAKEWORD(2, 2), &winsock) == 0;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    int result = 0;
    if (!IsUpdateSwitch(Narrow(arguments))) {
        try {
            result = RunMainProgram();
        } catch (...) {
            ShowMessage(nullptr, "Απρόσμενο σφάλμα: το πρόγραμμα θα κλείσει.",
                        MB_OK | MB_ICONERROR);
            result = 1;
        }
    }
    // The update run arrives with its own issue; until then "-update" only ends here.

    CoUninitialize();
    if (winsockStarted)
        WSACleanup();
    OleUninitialize();
    return result;
}

} // namespace tesvo
