/*
 * Holds the table of tesvo-cli subcommands and routes a command line to one of them. Dispatch
 * compares args[0] with the names in table order and hands the remaining arguments to the match.
 * An empty or unknown name prints usage built from the same table and returns kExitUsage.
 * ReadDataFile is the loader the subcommands share.
 */
#include "Commands.h"

#include "base/Files.h"
#include "xml/Xml.h"

namespace tesvo::cli {

const std::vector<Command>& AllCommands() {
    // A new subcommand is one line here and a Run...Command in its own file.
    static const std::vector<Command> commands = {
        {"xml", "FILE", "load an XML file and write what saving it would write", RunXmlCommand},
        {"view", "FILE [T [P]]", "print the list the main window shows for teacher T, period P",
         RunViewCommand},
        {"report", "FILE N DIR [--template patt|patt7]",
         "write the HTML report of teacher N (0: every teacher) into DIR", RunReportCommand},
        {"chart", "FILE T [--type NAME] [--size WxH]",
         "write the SVG of teacher T's per-year chart as the statistics window draws it",
         RunChartCommand},
    };
    return commands;
}

std::unique_ptr<XmlDocument> ReadDataFile(const std::filesystem::path& file) {
    const std::optional<FileBuffer> bytes = ReadFileBuffer(file);
    if (!bytes)
        return nullptr;
    // Null comes only from failing to read the bytes. Any readable bytes go through
    // DocumentFromFileBytes.
    return DocumentFromFileBytes(bytes->View()).document;
}

namespace {

void WriteUsage(std::ostream& err) {
    err << "usage: tesvo-cli COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const Command& command : AllCommands())
        err << "  " << command.name << ' ' << command.usage << "\n      " << command.summary
            << '\n';
}

} // namespace

int Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        WriteUsage(err);
        return kExitUsage;
    }
    for (const Command& command : AllCommands()) {
        // The first matching name wins. The subcommand gets a copy of the arguments without its
        // own name.
        if (command.name == args[0])
            return command.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
    err << "tesvo-cli: unknown command \"" << args[0] << "\"\n\n";
    WriteUsage(err);
    return kExitUsage;
}

} // namespace tesvo::cli
