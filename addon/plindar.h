// The add-on class: the command line, the descriptor line and the conversion run.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace plindar_core {

inline constexpr std::string_view descriptorLine = "plindar,1.0a5,export,UTF-8";
inline constexpr std::string_view stdinReadError = "stdin read error.";

// Holds no state; every operation depends on its arguments alone.
class plindar {
public:
    // Reads all of standard input as strict UTF-8 (one leading byte-order mark dropped)
    // and hands it to saveFileList. When it cannot be read or decoded, writes
    // "stdin read error." and a line feed to standard error and writes no file.
    void saveFile(std::string_view path, std::string_view encode,
                  std::optional<std::string_view> head, std::string_view prpty);

    // Writes the HTML document for text to path in the encoding that encode selects,
    // declared under declaredName(encode), in one atomic write (see atomicFile for
    // what each kind of path gets). False when no file was written (a folder missing, a write
    // refused, a character with no form in the encoding, or textUnchanged, asked
    // just before the file takes the path, saying the text moved under the
    // conversion); path is then unchanged.
    bool saveFileList(std::string_view text, std::string_view path, std::string_view encode,
                      std::optional<std::string_view> head, std::string_view prpty,
                      const std::function<bool()>& textUnchanged = {});
};

// The whole program: argv as the host passes it. Always returns 0, the exit status.
int runCommandLine(int argc, const char* const* argv);

} // namespace plindar_core
