#include "reports/ReportCommands_win.h"

#include <shellapi.h>

#include <string>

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

std::optional<std::string_view> LoadDataResource(const wchar_t* name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(module, name, L"DATA");
    if (!info)
        return std::nullopt;
    HGLOBAL handle = LoadResource(module, info);
    if (!handle)
        return std::nullopt;
    const void* bytes = LockResource(handle);
    if (!bytes)
        return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(module, info));
}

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
