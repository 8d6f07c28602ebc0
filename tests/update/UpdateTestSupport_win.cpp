/*
 * Helps the Windows update tests in three ways. TestServer talks to the server script only through
 * files in its root folder: tools/ and hash/ for what is served, control.json for the rules, and
 * requests.log for what was asked. ScopedEnvironment sets a variable and restores or removes it on
 * destruction. The window searches run EnumThreadWindows or EnumWindows with callbacks that stop
 * at the first match and hand it back through a struct passed as LPARAM.
 */
#include "UpdateTestSupport_win.h"

#include <system_error>

#include "base/Files.h"
#include "win/WinText_win.h"

namespace tesvo::test {
namespace {

// Reads into a 32768-character buffer, the largest value the API allows. A missing variable
// returns 0, and a too-small buffer returns the needed size, which is not below the buffer length,
// so both give an empty string.
std::wstring Environment(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);
    return value;
}

// Shared with the callbacks through LPARAM; `found` stays nullptr when no window matches.
struct WindowSearch {
    DWORD owner; // a thread or a process
    int controlId;
    HWND found;
    bool hiddenToo;
};

// Returning FALSE stops the enumeration at the first top-level window that has the control. Hidden
// windows are skipped unless hiddenToo is set.
BOOL CALLBACK MatchControl(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    if ((search->hiddenToo || IsWindowVisible(window)) && GetDlgItem(window, search->controlId)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// EnumWindows walks every top-level window, so this first keeps only windows of the wanted
// process, then applies the same control test.
BOOL CALLBACK MatchProcessControl(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->owner)
        return TRUE;
    return MatchControl(window, lParam);
}

// A nonzero `process` wants exactly that process. With 0, any process other than this one and
// `except` will do.
struct BoxSearch {
    DWORD process; // the box's process, or 0 for any
    DWORD except;  // besides this one
    HWND found;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<BoxSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const bool wanted = search->process
                            ? process == search->process
                            : process != GetCurrentProcessId() && process != search->except;
    // Message boxes are recognized by a child with id 0xFFFF, the id of their text control.
    if (wanted && IsWindowVisible(window) && GetDlgItem(window, 0xFFFF)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindThreadWindowWithControl(DWORD thread, int controlId, bool hiddenToo) {
    WindowSearch search{thread, controlId, nullptr, hiddenToo};
    EnumThreadWindows(thread, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindProcessWindowWithControl(DWORD process, int controlId) {
    WindowSearch search{process, controlId, nullptr, false};
    EnumWindows(MatchProcessControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMessageBoxOf(DWORD process) {
    BoxSearch search{process, 0, nullptr};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindForeignMessageBox(DWORD except) {
    BoxSearch search{0, except, nullptr};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WindowTitle(HWND window) {
    // Allocates the length plus one for the terminator, then shrinks to the count GetWindowTextW
    // actually copied, which is 0 on failure.
    std::wstring title(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(
        static_cast<size_t>(GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    return title;
}

// Checking the sizes first keeps the unsigned subtraction from wrapping when the text is shorter
// than `end`.
bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A missing variable leaves an address or the root empty, which Running() reports as no server.
TestServer::TestServer()
    : base_(Narrow(Environment(L"TESVO_TEST_SERVER"))),
      tlsBase_(Narrow(Environment(L"TESVO_TEST_TLS_SERVER"))),
      root_(Environment(L"TESVO_TEST_SERVER_ROOT")) {
    // With no root the constructor touches nothing, so a run without the script deletes no files.
    if (root_.empty())
        return;
    // Errors are ignored because the folders and files may not exist yet. Clearing both folders,
    // the rules and the log gives each test a server that serves nothing, answers normally and has
    // logged no requests.
    std::error_code ignored;
    std::filesystem::remove_all(root_ / "tools", ignored);
    std::filesystem::remove_all(root_ / "hash", ignored);
    std::filesystem::remove(root_ / "control.json", ignored);
    std::filesystem::remove(root_ / "requests.log", ignored);
    std::filesystem::create_directories(root_ / "tools");
    std::filesystem::create_directories(root_ / "hash");
}

void TestServer::Publish(const std::string& name, const std::string& bytes) const {
    WriteFileBytes(root_ / "tools" / PathFromUtf8(name), bytes);
}

void TestServer::PublishHashList(const std::string& name, const std::string& text) const {
    WriteFileBytes(root_ / "hash" / PathFromUtf8(name), text);
}

void TestServer::PublishDigest(const std::string& name, const std::string& digest) const {
    // A hash list is INI text with a [Hash] section whose key 1 holds the digest, written with
    // CRLF line ends.
    PublishHashList(name, "[Hash]\r\n1=" + digest + "\r\n");
}

void TestServer::SetRules(const std::string& json) const {
    WriteFileBytes(root_ / "control.json", json);
}

// Splits the log on '\n'. A last line without a newline is kept, and a trailing newline adds no
// empty entry because the loop ends once start reaches the size. A missing log gives no lines.
std::vector<std::string> TestServer::Requests() const {
    const std::string text = ReadFileBytes(root_ / "requests.log").value_or("");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The size query returns the length including the terminator, and the second call returns it
// without, so the resize trims that character. hadValue_ tells the destructor whether to restore
// or delete.
ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::string& value) : name_(name) {
    const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    if (length > 0) {
        previous_.resize(length);
        const DWORD got = GetEnvironmentVariableW(name, previous_.data(), length);
        previous_.resize(got);
        hadValue_ = true;
    }
    SetEnvironmentVariableW(name, Widen(value).c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    // Passing nullptr deletes the variable, so one that was absent before is absent again.
    SetEnvironmentVariableW(name_.c_str(), hadValue_ ? previous_.c_str() : nullptr);
}

} // namespace tesvo::test
