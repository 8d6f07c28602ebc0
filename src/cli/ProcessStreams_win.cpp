#include "ProcessStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
// windows.h first: shellapi.h builds on it.
#include <windows.h>

#include <shellapi.h>

#include "base/Text.h"

namespace tesvo::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    // argv is in the ANSI code page, which cannot hold every file name; the wide
    // command line can.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view argument(wide[i]);
        args.push_back(Utf16ToUtf8(std::u16string(argument.begin(), argument.end())));
    }
    LocalFree(wide);
    return args;
}

void UseBinaryStandardOutput() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace tesvo::cli
