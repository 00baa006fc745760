// Help for a person at a terminal. A host always pipes the CSV text in, so an
// option asked for with a terminal on standard input can only come from a person;
// anywhere else the same argument is an output path, as it always was.
#pragma once

#include <optional>
#include <string>

namespace plindar_core {

// What to print in place of a conversion run: the usage text for "--help" or "-h",
// the version line ("plindar 1.0a5", the name and version of descriptor.h) for
// "--version" or "-V", when that is the only argument and standard input is a
// terminal. std::nullopt in every other case.
std::optional<std::string> terminalHelp(int argc, const char* const* argv, bool stdinIsTerminal);

} // namespace plindar_core
