// The usage text and the version line for a person at a terminal.
#include "terminal_help.h"

#include "descriptor.h"

#include <string>
#include <string_view>

namespace plindar_core {

namespace {

// The tests look for the first line and for "plindar ./--help" in this text, so a change to either
// must be made there too.
constexpr std::string_view usage =
    "Usage: plindar OUTPUT [ENCODING [HEADER [STYLES]]] < input.csv\n"
    "       plindar\n"
    "Writes the CSV text on standard input as one HTML table into OUTPUT; with no\n"
    "argument, prints the descriptor line.\n"
    "  ENCODING  Shift-JIS, EUC (EUC-JP) or JIS (ISO-2022-JP); any other name,\n"
    "            the default UTF-8 among them, writes UTF-8\n"
    "  HEADER    present (any text; the default is head): the first record is the\n"
    "            header row\n"
    "  STYLES    none (the default), or one group per column, separated by commas:\n"
    "            width;align;colour;b;i;u\n"
    "An output file whose name begins with a dash is named with its folder:\n"
    "  plindar ./--help < input.csv\n"
    "See plindar(1).\n";

// "plindar 1.0a5" and a line feed.
std::string versionLine() {
    std::string line(addonName);
    line += ' ';
    line += addonVersion;
    return line + "\n";
}

} // namespace

std::optional<std::string> terminalHelp(int argc, const char* const* argv, bool stdinIsTerminal) {
    // argc counts the program name, so 2 means exactly one argument: "--help UTF-8" gives 3 and
    // stays a conversion. Checking it first also keeps a null argv[1] from being read when argc is
    // 1.
    if (argc != 2 || !stdinIsTerminal) {
        return std::nullopt;
    }
    const std::string_view option = argv[1];
    if (option == "--help" || option == "-h") {
        return std::string(usage);
    }
    if (option == "--version" || option == "-V") {
        return versionLine();
    }
    // The comparisons are exact, so a lone "--HELP" ends here as well.
    return std::nullopt;
}

} // namespace plindar_core
