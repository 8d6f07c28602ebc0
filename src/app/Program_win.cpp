#include "app/Program_win.h"

#include <commctrl.h>

#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/DataFile.h"
#include "app/DataFolder.h"
#include "app/InstanceClaim.h"
#include "app/InstanceClaim_win.h"
#include "win/Dialog_win.h"
#include "win/Resources_win.h"
#include "app/MainWindow_win.h"
#include "axhost/AxHost_win.h"
#include "charts/ChartComponent_win.h"
#include "charts/ChartFiles.h"
#include "app/WebAddresses.h"
#include "update/ProgramUpdate_win.h"
#include "win/Session_win.h"
#include "win/SystemFolders_win.h"
#include "win/WinText_win.h"
#include "base/Files.h"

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

std::optional<std::string_view> ReadProgramResource(std::string_view name) {
    return LoadDataResource(Widen(name).c_str());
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
    case SaveResult::NoFileName:
        ShowMessage(nullptr, NotSavedOverUnreadFileMessage(state.dataFile, state.dataFileProblem),
                    MB_OK | MB_ICONERROR);
        break;
    case SaveResult::WriteFailed:
        ShowMessage(nullptr, WriteFailedMessage(state.dataFile), MB_OK | MB_ICONERROR);
        break;
    }
    state.document.reset();
}

int RunMainProgram() {
    // Dialogs place ActiveX controls through the window class "AX"; the statistics
    // window places the program's own chart component, known to this process only.
    RegisterAxHostClass(ProgramInstance());
    const charts::ChartComponentRegistration chartComponent;
    HICON icon = LoadIconW(ProgramInstance(), L"ICON_1");
    InitialiseCommonControls();

    AppState state;
    state.tempFolder = TemporaryFolder();
    state.dataFolder = ChooseDataFolderOnThisSystem();
    state.dataFile = state.dataFolder / kDataFileName;

    // One running program per data file: a second one would overwrite the first one's
    // work at its exit.
    const InstanceClaim claim(state.dataFile);
    switch (claim.Result()) {
    case InstanceClaim::Outcome::HeldHere:
        claim.ShowHolder();
        return 0;
    case InstanceClaim::Outcome::HeldElsewhere:
        ShowMessage(nullptr, HeldElsewhereMessage(PathToUtf8(state.dataFile), claim.HolderComputer()),
                    MB_OK | MB_ICONWARNING);
        return 0;
    case InstanceClaim::Outcome::Claimed:
    case InstanceClaim::Outcome::Undecided:
        break;
    }
    // The chart component reads its files from the data folder; a failure only costs
    // the charts their look or help page, so nothing is told.
    charts::WriteChartFiles(state.dataFolder, ReadProgramResource);
    SeedDataFile(state.dataFile, WorkingFolder() / kDataFileName);

    LoadedData loaded = LoadDataFile(state.dataFile);
    state.document = std::move(loaded.document);
    state.dataFileProblem = DataFileProblem(loaded);
    if (loaded.unreadable || loaded.notOpened)
        ShowMessage(nullptr, UnreadableDataFileMessage(loaded, state.dataFile),
                    MB_OK | MB_ICONWARNING);

    RunMainWindow(state, icon);

    SaveAtExit(state);
    charts::DeleteChartFiles(state.dataFolder);
    return 0;
}

} // namespace

int RunProgram(const std::wstring& arguments) {
    const OleSession ole;
    const WinsockSession winsock;
    const ComApartment com;
    // The update run of the elevated second instance: no window, data folder or document.
    if (IsUpdateSwitch(Narrow(arguments))) {
        UpdateProgramFile(UpdateMode::Update, kUpdateServer);
        return 0;
    }
    try {
        return RunMainProgram();
    } catch (...) {
        ShowMessage(nullptr, "Απρόσμενο σφάλμα: το πρόγραμμα θα κλείσει.", MB_OK | MB_ICONERROR);
        return 1;
    }
}

} // namespace tesvo
