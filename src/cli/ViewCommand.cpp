// tesvo-cli view FILE [T [P]]: prints the list a user sees in the main window after
// choosing teacher T and period P (both counted from 1); without T the teachers view.
// The data file is only read, never written, although the calculation creates
// missing attributes in the loaded copy.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "base/Files.h"
#include "base/Text.h"
#include "points/Schema.h"
#include "points/Views.h"
#include "xml/Xml.h"

namespace tesvo::cli {

namespace {

// A position counted from 1: digits only, at least 1.
std::optional<size_t> ParsePosition(const std::string& text) {
    const std::optional<uint32_t> value = ParseDigits(text);
    if (!value || *value == 0)
        return std::nullopt;
    return *value;
}

void PrintUsage(std::ostream& err) {
    err << "usage: tesvo-cli view FILE [TEACHER [PERIOD]]\n"
           "  TEACHER, PERIOD: positions counted from 1\n";
}

} // namespace

int RunViewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args.size() > 3) {
        PrintUsage(err);
        return kExitUsage;
    }
    const std::string& file = args[0];
    const std::unique_ptr<XmlDocument> document = ReadDataFile(PathFromUtf8(file));
    if (!document) {
        err << "tesvo-cli view: cannot read " << file << "\n";
        return kExitFailure;
    }
    XmlDocument& doc = *document;

    if (args.size() == 1) {
        out << FormatViewAsText(BuildTeachersView(doc));
        return kExitOk;
    }
    const std::optional<size_t> teacher = ParsePosition(args[1]);
    if (!teacher || !TeacherAt(doc, *teacher - 1)) {
        err << "tesvo-cli view: no teacher " << args[1] << " in " << file << "\n";
        return kExitFailure;
    }
    if (args.size() == 2) {
        out << FormatViewAsText(BuildPeriodsView(doc, *teacher - 1));
        return kExitOk;
    }
    const std::optional<size_t> period = ParsePosition(args[2]);
    if (!period || !ChildAt(TeacherAt(doc, *teacher - 1), *period - 1)) {
        err << "tesvo-cli view: no period " << args[2] << " for teacher " << args[1] << " in "
            << file << "\n";
        return kExitFailure;
    }
    out << FormatViewAsText(BuildUnitsView(doc, *teacher - 1, *period - 1));
    return kExitOk;
}

} // namespace tesvo::cli
