#include "Commands.h"
#include "base/Files.h"
#include "xml/Xml.h"

namespace tesvo::cli {

// tesvo-cli xml FILE: reads FILE as the program reads its files and writes to the
// output exactly the bytes that saving the document would write.
int RunXmlCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: tesvo-cli xml FILE\n";
        return kExitUsage;
    }
    // The program quietly starts afresh when its file is missing; a tool must say so.
    const std::unique_ptr<XmlDocument> document = ReadDataFile(PathFromUtf8(args[0]));
    if (!document) {
        err << "tesvo-cli xml: cannot read \"" << args[0] << "\"\n";
        return kExitFailure;
    }
    const std::string text = document->SaveToString();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        err << "tesvo-cli xml: cannot write the output\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace tesvo::cli
