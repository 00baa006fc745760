// Who the add-on is: its name and version, and the descriptor line that tells a
// host so. The command line and the help at a terminal both read them here.
#pragma once

#include <string_view>

namespace plindar_core {

inline constexpr std::string_view addonName = "plindar";
inline constexpr std::string_view addonVersion = "1.0a5";

// What a run with no argument prints, followed by one line feed: the name, the
// version, the kind ("export") and the encoding of standard input ("UTF-8").
inline constexpr std::string_view descriptorLine = "plindar,1.0a5,export,UTF-8";

// The line's first two fields are the name and the version, so that the two can
// never tell different stories.
static_assert(
    [](std::string_view line) {
        const std::string_view version = line.substr(addonName.size() + 1);
        return line.starts_with(addonName) && line[addonName.size()] == ',' &&
               version.starts_with(addonVersion) && version[addonVersion.size()] == ',';
    }(descriptorLine),
    "the descriptor line begins with the name and the version");

} // namespace plindar_core
