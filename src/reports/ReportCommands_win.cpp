#include "reports/ReportCommands_win.h"

#include <shellapi.h>

#include <string>

#include "win/Resources_win.h"
#include "reports/Report.h"

namespace tesvo {

namespace {

// The browser needs a moment per page; opening many at once overwhelms it.
constexpr DWORD kPauseBetweenReportsMs = 1000;

void OpenInBrowser(HWND owner, const std::filesystem::path& page) {
    // Whether the shell could open it is not checked: the page is on disk either way.
    ShellExecuteW(owner, L"open", page.c_str(), nullptr, L".", SW_SHOWMAXIMIZED);
}

} // namespace

std::vector<std::filesystem::path> WriteReportsFromResources(XmlDocument& doc,
                                                             unsigned teacherNumber,
                                                             const std::filesystem::path& folder,
                                                             bool ribbonHostExists) {
    const std::string_view name = ReportTemplateName(ribbonHostExists);
    const std::wstring wideName(name.begin(), name.end());
    const std::optional<std::string_view> templateText = LoadDataResource(wideName.c_str());
    if (!templateText)
        return {};
    return WriteReports(doc, teacherNumber, *templateText, folder);
}

void RunReportCommand(HWND owner, XmlDocument& doc, unsigned teacherNumber,
                      const std::filesystem::path& tempFolder, bool ribbonHostExists) {
    const auto pages = WriteReportsFromResources(doc, teacherNumber, tempFolder, ribbonHostExists);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            Sleep(kPauseBetweenReportsMs);
        OpenInBrowser(owner, pages[i]);
    }
}

} // namespace tesvo
