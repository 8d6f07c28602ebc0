#pragma once
// The program's data resources (school catalogue, report templates, help page),
// built into every binary from the files in resources/. The Windows program itself
// loads the same files from its resource section; the command-line tool and the
// tests use this copy.
#include <optional>
#include <string_view>

namespace tesvo {

std::optional<std::string_view> EmbeddedResource(std::string_view name);

} // namespace tesvo
