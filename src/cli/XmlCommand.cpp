#include <filesystem>
#include <fstream>
#include <system_error>

#include "Commands.h"
#include "base/Files.h"
#include "xml/Xml.h"

namespace tesvo::cli {

namespace {

bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream probe(path, std::ios::binary);
    return static_cast<bool>(probe);
}

} // namespace

// tesvo-cli xml FILE: reads FILE as the program reads its files and writes to the
// output exactly the bytes that saving the document would write.
int RunXmlCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: tesvo-cli xml FILE\n";
        return kExitUsage;
    }
    // The document quietly starts afresh when its file is missing; a tool must say so.
    if (!IsReadableFile(PathFromUtf8(args[0]))) {
        err << "tesvo-cli xml: cannot read \"" << args[0] << "\"\n";
        return kExitFailure;
    }
    XmlDocument document(args[0], XmlDocument::FromFile);
    const std::string text = document.SaveToString();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        err << "tesvo-cli xml: cannot write the output\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace tesvo::cli
