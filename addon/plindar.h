// The add-on class: the command line, the descriptor line and the conversion run.
#pragma once

#include "input_reader.h"

#include <optional>
#include <string_view>

namespace plindar_core {

inline constexpr std::string_view stdinReadError = "stdin read error.";

// Holds no state; every operation depends on its arguments alone. The operations
// take the command line's texts under their short names:
// - path: the output path, used as given (relative to the working folder);
// - encode: the encoding name, "Shift-JIS", "EUC" or "JIS" for the Japanese
//   encodings and any other text for UTF-8 (see selectEncoding, declaredName);
// - head: the header flag; only whether it is there counts (its text, even an
//   empty one, is never read): with it the first record is the header row;
// - prpty: the style list (short for "property"), "none" or one group of cell
//   styles per column (see styleList).
class plindar {
public:
    // Reads all of standard input as strict UTF-8 (one leading byte-order mark dropped)
    // and hands it to saveFileList as it comes. When it cannot be read or decoded,
    // anywhere, writes "stdin read error." and a line feed to standard error, once
    // all of it has been read, and writes no file.
    void saveFile(std::string_view path, std::string_view encode,
                  std::optional<std::string_view> head, std::string_view prpty);

    // Writes the HTML document for the text that text gives, part by part, to path
    // in the encoding that encode selects, declared under declaredName(encode), in
    // one atomic write (see atomicFile for what each kind of path gets): nothing
    // reaches path before the whole document is on disk. False when no file was
    // written (a folder missing, a write refused, a character with no form in the
    // encoding, or text failing or changing under the conversion); path is then
    // unchanged, and text has given what it gave up to the failure.
    bool saveFileList(inputReader& text, std::string_view path, std::string_view encode,
                      std::optional<std::string_view> head, std::string_view prpty);
};

// The whole program: argv as the host passes it. Always returns 0, the exit status,
// memory running out included: no file is written then, and nothing is printed.
int runCommandLine(int argc, const char* const* argv);

} // namespace plindar_core
