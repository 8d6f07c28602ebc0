// tesvo-cli: command-line tools over the program's core, for tests and for looking
// at data files without the user interface.
#include <exception>
#include <iostream>

#include "Commands.h"
#include "ProcessStreams.h"

int main(int argc, char** argv) {
    tesvo::cli::UseBinaryStandardOutput();
    try {
        return tesvo::cli::Dispatch(tesvo::cli::Utf8Arguments(argc, argv), std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "tesvo-cli: " << error.what() << '\n';
        return tesvo::cli::kExitFailure;
    }
}
