// The command line and the conversion run: arguments by position with their
// defaults, standard input read and checked a part at a time, each part's rows
// streamed through the encoder into the atomic write, the silence and the exit
// status 0 that the host relies on.
#include "plindar.h"

#include "atomic_write.h"
#include "descriptor.h"
#include "encoder.h"
#include "html_writer.h"
#include "input_reader.h"
#include "pipelined_sink.h"
#include "style_list.h"
#include "terminal_help.h"
#include "utf8.h"
#include "write_all.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <unistd.h>

namespace plindar_core {

namespace {

// What ends the run when even an exception could not be made (the memory for it
// ran out too) or one was thrown where none may pass: the status stays 0. Nothing
// has been renamed over the path unless the document was whole by then, and an
// unnamed auxiliary file goes with the process.
[[noreturn]] void endQuietly() {
    drainInput(STDIN_FILENO); // a host writing into the pipe is not cut off
    _exit(0);
}

// The run itself, by the arguments.
void run(int argc, const char* const* argv) {
    if (const std::optional<std::string> help =
            terminalHelp(argc, argv, isatty(STDIN_FILENO) == 1)) {
        // Nothing is read and no file is written; a person sees the text or nothing.
        (void)writeAll(STDOUT_FILENO, *help);
        return;
    }
    if (argc < 2) {
        const std::string line = std::string(descriptorLine) + "\n";
        // The host learns nothing from a failed descriptor write that it would not
        // learn from the missing line itself.
        (void)writeAll(STDOUT_FILENO, line);
        return;
    }
    const std::string_view path = argv[1];
    const std::string_view encode = argc > 2 ? std::string_view(argv[2]) : "UTF-8";
    std::optional<std::string_view> head = argc > 3 ? std::string_view(argv[3]) : "head";
    const std::string_view prpty = argc > 4 ? std::string_view(argv[4]) : "none";
    // Text that is not UTF-8 is no text: such a path, encoding name or style list
    // gives no file; such a header flag counts as not passed.
    if (!isValidUtf8(path) || !isValidUtf8(encode) || !isValidUtf8(prpty)) {
        drainInput(STDIN_FILENO);
        return;
    }
    if (!isValidUtf8(*head)) {
        head.reset();
    }
    plindar addon;
    addon.saveFile(path, encode, head, prpty);
}

void reportStdinError() {
    const std::string line = std::string(stdinReadError) + "\n";
    // Nothing more can be done when even standard error is gone.
    (void)writeAll(STDERR_FILENO, line);
}

} // namespace

void plindar::saveFile(std::string_view path, std::string_view encode,
                       std::optional<std::string_view> head, std::string_view prpty) {
    inputReader text(STDIN_FILENO);
    if (saveFileList(text, path, encode, head, prpty)) {
        return;
    }
    // No file. The outcome is the output file itself, which the host reads alone;
    // but when the text was at fault, however late in the input, the diagnostic is
    // due, so the rest of the input is read and checked to find out.
    if (!text.readToEnd()) {
        reportStdinError();
    }
}

// Reads the style list, streams the document through the encoder into the
// auxiliary file part by part, and commits it only when every character
// converted and the text came whole and unchanged.
bool plindar::saveFileList(inputReader& text, std::string_view path, std::string_view encode,
                           std::optional<std::string_view> head, std::string_view prpty) {
    const styleList styles(prpty);
    atomicFile file(path);
    if (!file.isOpen()) {
        return false;
    }
    const outputEncoding encoding = selectEncoding(encode);
    encodingSink converted(encoding, file);
    if (converted.state() != encodingSink::result::ok) {
        return false;
    }
    // The Japanese conversion, the costly one, runs on a second thread while the
    // document is built; UTF-8 stays on one. Declared after converted, so that the
    // worker has stopped before converted goes.
    std::optional<pipelinedSink> pipelined;
    if (encoding != outputEncoding::utf8) {
        pipelined.emplace(converted);
    }
    byteSink& built = pipelined ? static_cast<byteSink&>(*pipelined) : converted;
    // An unfinished document is dropped with the auxiliary file when file goes away.
    documentBuilder document(declaredName(encode), head, styles, built);
    for (;;) {
        const std::optional<std::string_view> part = text.next();
        if (!part) {
            return false;
        }
        if (part->empty()) {
            break;
        }
        if (!document.put(*part)) {
            return false;
        }
    }
    if (!document.finish() || (pipelined && !pipelined->finish()) ||
        converted.finish() != encodingSink::result::ok) {
        return false;
    }
    // Asked just before the file takes the path: a file that changed under the
    // conversion could not be read as one text after all.
    return text.unchanged() && file.commit();
}

int runCommandLine(int argc, const char* const* argv) {
    // A file-size limit, or a reader gone from standard output or from a pipe at
    // the output path, must make the write fail, so that the auxiliary file is
    // cleaned up and the status stays 0, rather than end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    std::set_terminate(endQuietly);
    try {
        run(argc, argv);
    } catch (const std::exception&) {
        // Memory ran out (std::bad_alloc), or the system had no randomness for a
        // name: no file. The auxiliary file went as the exception left its owner,
        // so whatever was at the path stays as it was; the host learns the outcome
        // from the file alone.
        drainInput(STDIN_FILENO);
    }
    return 0;
}

} // namespace plindar_core
