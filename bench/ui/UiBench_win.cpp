// Times the program's windows from the outside, as a user waits for them, under Wine
// or Windows. Run by hand:
//   tesvo-bench-ui startup PROGRAM CAPTION [RUNS [DATA_FILE]]
//                                                   start to visible window, then close;
//                                                   the program runs in a fresh folder that
//                                                   holds DATA_FILE (if given) as tesvo.xml
//   tesvo-bench-ui units TESVO_EXE [ROWS]           the units view of a period of ROWS units
//   tesvo-bench-ui teachers TESVO_EXE [TEACHERS]    opening a teacher among TEACHERS
// The last two write their data file into a fresh folder under the temporary folder,
// start the program there, choose entries of the selectors the way the window's own
// drop-down lists announce a choice, and wait until the list shows the expected rows.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTeacherSelector = 901;
constexpr int kPeriodSelector = 902;
constexpr int kMainList = 900;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Started {
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
    double ms = 0;
};

struct Search {
    DWORD processId;
    const wchar_t* caption;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    if (wcscmp(caption, search->caption) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

Started Start(const std::wstring& program, const std::wstring& folder, const wchar_t* caption) {
    Started started;
    STARTUPINFOW startup{sizeof(startup)};
    std::wstring command = L"\"" + program + L"\"";
    const auto t0 = Clock::now();
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started.process)) {
        std::fprintf(stderr, "cannot start the program (%lu)\n", GetLastError());
        std::exit(1);
    }
    Search search{started.process.dwProcessId, caption, nullptr};
    while (!search.found) {
        EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            if (WaitForSingleObject(started.process.hProcess, 1) == WAIT_OBJECT_0) {
                std::fprintf(stderr, "the program ended before its window showed\n");
                std::exit(1);
            }
        }
    }
    started.ms = Milliseconds(t0, Clock::now());
    started.window = search.found;
    return started;
}

void Close(Started& started) {
    PostMessageW(started.window, WM_CLOSE, 0, 0);
    WaitForSingleObject(started.process.hProcess, 60000);
    CloseHandle(started.process.hThread);
    CloseHandle(started.process.hProcess);
}

std::wstring FreshFolder(const wchar_t* name);

// The first start in a folder asks whether to look for updates; an answer already in
// up.ini keeps that question from standing in for the main window.
void SettleUpdateSchedule(const std::wstring& folder) {
    std::ofstream(std::filesystem::path(folder) / L"up.ini", std::ios::binary)
        << "[General]\r\nUpdate=20\r\n";
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void PrintFigures(const char* what, const std::vector<double>& ms) {
    std::printf("%-40s min %8.2f ms  median %8.2f ms  max %8.2f ms  (%zu runs)\n", what,
                *std::min_element(ms.begin(), ms.end()), Median(ms),
                *std::max_element(ms.begin(), ms.end()), ms.size());
}

int Startup(const std::wstring& program, const std::wstring& caption, int runs,
            const std::wstring& dataFile) {
    const std::wstring folder = FreshFolder(L"tesvo-bench-startup");
    SettleUpdateSchedule(folder);
    if (!dataFile.empty())
        std::filesystem::copy_file(dataFile, std::filesystem::path(folder) / L"tesvo.xml");
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        Started started = Start(program, folder, caption.c_str());
        ms.push_back(started.ms);
        Close(started);
    }
    PrintFigures("start to visible window", ms);
    return 0;
}

// Chooses entry `entry` of a selector the way the drop-down list tells its window.
void Choose(HWND window, int selector, int entry) {
    HWND combo = GetDlgItem(window, selector);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(selector, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// Time from the choice until the list holds `rows` rows and has painted them.
double TimeChoice(HWND window, int selector, int entry, int rows) {
    HWND list = GetDlgItem(window, kMainList);
    const auto t0 = Clock::now();
    Choose(window, selector, entry);
    while (SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) != rows)
        Sleep(0);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return Milliseconds(t0, Clock::now());
}

std::wstring FreshFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    std::filesystem::path folder = std::filesystem::path(temp) / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder.wstring();
}

void WriteDataFile(const std::wstring& folder, const std::string& body) {
    SettleUpdateSchedule(folder);
    std::ofstream out(std::filesystem::path(folder) / L"tesvo.xml", std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<root>\r\n" << body
        << "</root>\r\n";
}

std::string Unit(int i) {
    return "\t\t\t<test t=\"ΟΡΓΑΝΙΚΗ\" s=\"ΓΥΜΝΑΣΙΟ " + std::to_string(i) +
           "\" m=\"" + std::to_string(i % 13) + "\" d=\"" + std::to_string(i % 30) +
           "\" p=\"5\" tesvo=\"" + std::to_string(i % 15) + "\"/>\r\n";
}

int Units(const std::wstring& program, int rows) {
    const std::wstring folder = FreshFolder(L"tesvo-bench-units");
    std::string body = "\t<u n=\"Δοκιμή\" married=\"0\" kids=\"0\" syn=\"0\">\r\n\t\t<y n=\"2010\">\r\n";
    for (int i = 0; i < rows; ++i)
        body += Unit(i);
    body += "\t\t</y>\r\n\t</u>\r\n";
    WriteDataFile(folder, body);
    Started started = Start(program, folder, L"Tesvo");
    Choose(started.window, kTeacherSelector, 1);
    std::vector<double> ms;
    for (int run = 0; run < 7; ++run) {
        ms.push_back(TimeChoice(started.window, kPeriodSelector, 1, rows + 2));
        Choose(started.window, kPeriodSelector, 0); // back to the periods view
    }
    Close(started);
    PrintFigures("units view", ms);
    std::printf("%-40s %8.2f us per row\n", "", Median(ms) * 1000.0 / rows);
    return 0;
}

int Teachers(const std::wstring& program, int teachers) {
    const std::wstring folder = FreshFolder(L"tesvo-bench-teachers");
    std::string body;
    for (int i = 0; i < teachers; ++i)
        body += "\t<u n=\"Εκπαιδευτικός " + std::to_string(i) +
                "\" married=\"0\" kids=\"0\" syn=\"0\">\r\n\t\t<y n=\"2010\">\r\n" + Unit(i) +
                "\t\t</y>\r\n\t</u>\r\n";
    WriteDataFile(folder, body);
    Started started = Start(program, folder, L"Tesvo");
    std::vector<double> fromTeachers;
    std::vector<double> fromAnother;
    for (int run = 0; run < 5; ++run) {
        const int entry = 1 + (run * 7919) % teachers;
        fromTeachers.push_back(TimeChoice(started.window, kTeacherSelector, entry, 5));
        // Another teacher straight from the periods view.
        fromAnother.push_back(TimeChoice(started.window, kTeacherSelector, teachers - run, 5));
        Choose(started.window, kTeacherSelector, 0); // back to the teachers view
        HWND list = GetDlgItem(started.window, kMainList);
        while (SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) != teachers)
            Sleep(1);
    }
    Close(started);
    PrintFigures("open a teacher from the teachers view", fromTeachers);
    PrintFigures("open another teacher from the periods", fromAnother);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"startup" && argc >= 4) {
        return Startup(argv[2], argv[3], argc > 4 ? _wtoi(argv[4]) : 15,
                       argc > 5 ? argv[5] : L"");
    }
    if (mode == L"units" && argc >= 3)
        return Units(argv[2], argc > 3 ? _wtoi(argv[3]) : 30000);
    if (mode == L"teachers" && argc >= 3)
        return Teachers(argv[2], argc > 3 ? _wtoi(argv[3]) : 100000);
    std::fprintf(stderr, "usage: tesvo-bench-ui startup PROGRAM CAPTION [RUNS [DATA_FILE]]\n"
                         "       tesvo-bench-ui units TESVO_EXE [ROWS]\n"
                         "       tesvo-bench-ui teachers TESVO_EXE [TEACHERS]\n");
    return 2;
}
