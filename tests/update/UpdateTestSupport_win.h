#pragma once
// Support of the Windows tests of the online update: the update server that
// update_server.py runs around the test program (what it serves is published into its
// folder, how it answers is set by rules), environment variables, and windows.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tesvo::test {

class TestServer {
public:
    // Reads the server's address and folder from the environment, and clears what
    // an earlier test published.
    TestServer();

    // True when the test program runs under the server script.
    bool Running() const { return !base_.empty() && !root_.empty(); }
    // "http://127.0.0.1:PORT"
    const std::string& Base() const { return base_; }
    // The same files over HTTPS with a certificate no system trusts.
    const std::string& UntrustedBase() const { return tlsBase_; }

    // GET /tools/<name> answers `bytes`.
    void Publish(const std::string& name, const std::string& bytes) const;
    // GET /hash.php?file=./tools/<name> answers `text`.
    void PublishHashList(const std::string& name, const std::string& text) const;
    // ... a hash list naming `digest`.
    void PublishDigest(const std::string& name, const std::string& digest) const;
    // How to answer: the JSON object described in update_server.py.
    void SetRules(const std::string& json) const;
    // "GET /path HTTP/1.1\tUser-Agent" for every request so far.
    std::vector<std::string> Requests() const;

private:
    std::string base_;
    std::string tlsBase_;
    std::filesystem::path root_;
};

// An environment variable of this process, set for as long as the object lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring name_;
    std::wstring previous_;
    bool hadValue_ = false;
};

// A top-level window of thread `thread` that has a control `controlId`; only a visible
// one unless `hiddenToo`.
HWND FindThreadWindowWithControl(DWORD thread, int controlId, bool hiddenToo = false);
// A visible top-level window of process `process` that has a control `controlId`.
HWND FindProcessWindowWithControl(DWORD process, int controlId);
// A visible message box of process `process`; nullptr when none.
HWND FindMessageBoxOf(DWORD process);
// A visible message box of a process other than this one and `except`.
HWND FindForeignMessageBox(DWORD except);
std::wstring WindowTitle(HWND window);
bool EndsWith(const std::wstring& text, const std::wstring& end);

} // namespace tesvo::test
