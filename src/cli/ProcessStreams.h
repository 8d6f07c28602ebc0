#pragma once
// What the operating system hands a console program: its arguments and its streams.
#include <string>
#include <vector>

namespace tesvo::cli {

// The arguments after the program name, as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes the standard output pass bytes through unchanged (no line-end translation).
void UseBinaryStandardOutput();

} // namespace tesvo::cli
