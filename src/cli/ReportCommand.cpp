// tesvo-cli report FILE N DIR [--template patt|patt7]: writes the HTML service report
// of teacher N (counted from 1; 0 for every teacher) into DIR, byte for byte as the
// program writes it into the temporary folder, but opens nothing. The data file is
// only read; attributes the calculation creates stay in the loaded copy.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "Commands.h"
#include "base/EmbeddedResources.h"
#include "base/Files.h"
#include "base/Text.h"
#include "reports/Report.h"
#include "xml/Xml.h"

namespace tesvo::cli {

namespace {

// Printed after any failed parse, including a wrong count of positional arguments.
constexpr std::string_view kUsage =
    "usage: tesvo-cli report FILE N DIR [--template patt|patt7]\n"
    "  N: the teacher's position counted from 1, or 0 for every teacher\n";

struct ReportArguments {
    std::string file;
    std::string teacher;
    std::string folder;
    // Only kRibbonReportTemplate or kClassicReportTemplate is accepted, and the ribbon one is used
    // when none is given.
    std::string templateName{kRibbonReportTemplate};
};

// Positional FILE N DIR with the --template option anywhere; nothing when malformed.
std::optional<ReportArguments> ParseArguments(const std::vector<std::string>& args,
                                              std::ostream& err) {
    ReportArguments parsed;
    std::vector<std::string> positional;
    // The option may come anywhere. Its value is consumed, so it never counts as positional. A
    // lone "-" is positional.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--template") {
            if (i + 1 >= args.size()) {
                err << "tesvo-cli report: --template needs a name (patt or patt7)\n";
                return std::nullopt;
            }
            // A repeated --template keeps the last name.
            parsed.templateName = args[++i];
            if (parsed.templateName != kRibbonReportTemplate &&
                parsed.templateName != kClassicReportTemplate) {
                err << "tesvo-cli report: unknown template \"" << parsed.templateName
                    << "\" (patt or patt7)\n";
                return std::nullopt;
            }
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            err << "tesvo-cli report: unknown option " << args[i] << "\n";
            return std::nullopt;
        } else {
            positional.push_back(args[i]);
        }
    }
    // Exactly three positional arguments are required: FILE, N and DIR.
    if (positional.size() != 3)
        return std::nullopt;
    parsed.file = positional[0];
    parsed.teacher = positional[1];
    parsed.folder = positional[2];
    return parsed;
}

} // namespace

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<ReportArguments> parsed = ParseArguments(args, err);
    if (!parsed) {
        err << kUsage;
        return kExitUsage;
    }
    const std::optional<uint32_t> teacherNumber = ParseDigits(parsed->teacher);
    // Zero passes here and means every teacher. The upper bound can only be checked once the file
    // is loaded.
    if (!teacherNumber) {
        err << "tesvo-cli report: N must be a teacher's number (from 1) or 0, not \""
            << parsed->teacher << "\"\n";
        return kExitUsage;
    }

    // The document would quietly start empty from a file it cannot read.
    const std::filesystem::path file = PathFromUtf8(parsed->file);
    // An unreadable data file fails before the folder is looked at.
    const std::unique_ptr<XmlDocument> document = ReadDataFile(file);
    if (!document) {
        err << "tesvo-cli report: cannot read the data file " << parsed->file << "\n";
        return kExitFailure;
    }
    std::error_code error;
    const std::filesystem::path folder = PathFromUtf8(parsed->folder);
    // The error_code overload makes a path that cannot be inspected report "not a folder" instead
    // of throwing.
    if (!std::filesystem::is_directory(folder, error)) {
        err << "tesvo-cli report: " << parsed->folder << " is not a folder\n";
        return kExitFailure;
    }
    // The template is looked up by name among the built-in resources.
    const std::optional<std::string_view> templateText = EmbeddedResource(parsed->templateName);
    if (!templateText) {
        err << "tesvo-cli report: the template " << parsed->templateName << " is not built in\n";
        return kExitFailure;
    }

    XmlDocument& doc = *document;
    // Teachers are counted as the root's children. A file with 3 teachers accepts N from 0 to 3.
    const size_t teachers = doc.GetRoot()->ChildCount();
    if (*teacherNumber > teachers) {
        err << "tesvo-cli report: no teacher " << *teacherNumber << " in " << parsed->file
            << " (it has " << teachers << ")\n";
        return kExitFailure;
    }

    const std::vector<std::filesystem::path> written =
        WriteReports(doc, *teacherNumber, *templateText, folder);
    // The written pages are listed even when some are missing, before the count is checked.
    for (const std::filesystem::path& page : written)
        out << PathToUtf8(page) << "\n";
    // With N = 0 and 3 teachers, 3 pages are expected. If only 2 are written, the message says 1
    // of 3 could not be written and the exit status is failure.
    const size_t expected = *teacherNumber == 0 ? teachers : 1;
    if (written.size() != expected) {
        err << "tesvo-cli report: could not write " << (expected - written.size()) << " of "
            << expected << " report files into " << parsed->folder << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace tesvo::cli
