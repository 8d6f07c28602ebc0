#include "ProcessStreams.h"

namespace tesvo::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    // Arguments on these systems are bytes, and file names are UTF-8 already.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

void UseBinaryStandardOutput() {}

} // namespace tesvo::cli
