#pragma once
// The subcommands of tesvo-cli. Each one takes its own arguments (without the
// program and subcommand names) and returns the process exit status.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tesvo {
class XmlDocument;
}

namespace tesvo::cli {

using CommandFunction = int (*)(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err);

struct Command {
    std::string_view name;
    std::string_view usage; // arguments, e.g. "FILE"
    std::string_view summary;
    CommandFunction run;
};

// Every subcommand, in the order the usage text lists them.
const std::vector<Command>& AllCommands();

// Runs the subcommand named by args[0] with the rest of the arguments.
int Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Exit statuses shared by the subcommands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// A data file read once, through the program's one way of reading files, into the
// document the program would build from it (with a root even when the text has none);
// nothing when the file cannot be read (missing, a folder, a pipe, no permission).
std::unique_ptr<XmlDocument> ReadDataFile(const std::filesystem::path& file);

int RunXmlCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunViewCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunChartCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tesvo::cli
