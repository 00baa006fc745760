// Headless Chromium run on a page file: its own home, caches, temporary folder
// and profile under the test's folder, its standard error in a log there, the
// DOM it prints read whole.
#include "headless_browser.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

// Runs a browser as a child process and takes the table cells out of the DOM it prints.
// findChromium supplies the program path for dumpDom, which builds the arguments and environment,
// forks, reads the output to its end and then reaps the child. cellsOf cuts that output into
// cells, and textOf turns a cell's serialized content back into plain characters. The argument and
// environment arrays are complete before the fork, so the child has only to set up its descriptors
// and start the program.
extern char** environ;

namespace plindar_test {

namespace {

// Every variable of this process but those named in replaced, then replaced's.
std::vector<std::string> environmentWith(const std::vector<std::string>& replaced) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string_view variable = *v;
        const std::string_view name = variable.substr(0, variable.find('='));
        bool overridden = false;
        for (const std::string& r : replaced) {
            // Names are compared whole, up to the "=": a replacement "HOME=/x" drops an inherited
            // "HOME=/root" but keeps "HOMEPAGE=y".
            overridden = overridden || std::string_view(r).substr(0, r.find('=')) == name;
        }
        if (!overridden) {
            variables.emplace_back(variable);
        }
    }
    variables.insert(variables.end(), replaced.begin(), replaced.end());
    return variables;
}

// The pointers refer to the strings' own storage, so strings must outlive the result and stay
// unchanged while it is used. The closing null pointer marks the end for execve.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

std::string findChromium() {
    // A CHROMIUM value is returned without a check that it can be run; an empty one counts as not
    // given.
    if (const char* given = std::getenv("CHROMIUM"); given != nullptr && *given != '\0') {
        return given;
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string candidate = std::string(folders.substr(0, colon)) + "/chromium";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        // Drops the folder just tried and its colon. For "/a:/b" colon is 2, so three characters
        // go and "/b" is left; the last folder has no colon and empties the view, ending the loop.
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
    }
    return {};
}

std::optional<std::string> dumpDom(const std::string& chromium, const std::string& page,
                                   const std::string& scratch) {
    // Made beforehand because the profile argument and the HOME and TMPDIR settings below point
    // into them.
    for (const char* sub : {"home", "tmp", "profile"}) {
        std::filesystem::create_directories(scratch + "/" + sub);
    }
    std::vector<std::string> args = {
        chromium, "--headless", "--disable-gpu", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        // shared memory in the temporary folder, not /dev/shm
        "--disable-dev-shm-usage", "--user-data-dir=" + scratch + "/profile",
        // a guard against a browser that never finishes loading
        "--timeout=300000"};
    if (geteuid() == 0) {
        args.emplace_back("--no-sandbox"); // the sandbox refuses to start as root
    }
    args.push_back("--dump-dom");
    // A file URL needs an absolute path, so a relative page is resolved against the current
    // folder.
    args.push_back("file://" + std::filesystem::absolute(page).string());
    std::vector<std::string> environment = environmentWith(
        {"HOME=" + scratch + "/home", "XDG_CONFIG_HOME=" + scratch + "/home/.config",
         "XDG_CACHE_HOME=" + scratch + "/home/.cache", "TMPDIR=" + scratch + "/tmp"});
    std::vector<char*> argv = pointersTo(args);
    std::vector<char*> envp = pointersTo(environment);

    int out[2];
    int in[2];
    // O_CLOEXEC closes the original pipe ends when the browser starts, while the copies made by
    // dup2 do not inherit the flag and stay open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    if (pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return std::nullopt;
    }
    const std::string log = scratch + "/chromium.log";
    const pid_t pid = fork();
    if (pid == 0) {
        // Standard input at its end at once: the browser has nothing to read there.
        const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (err < 0 || dup2(in[0], STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
            dup2(err, STDERR_FILENO) < 0) {
            _exit(126);
        }
        // execve does not search PATH, so chromium has to be a path, as findChromium builds from a
        // PATH folder. If it cannot start, the exit status 127 makes the parent return
        // std::nullopt.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(in[1]);
    // This copy of the write end has to go, or the read loop would wait for ever after the browser
    // ended.
    close(out[1]);
    std::string dom;
    char block[1 << 16];
    // The output is read before waitpid: a browser with more to print than the pipe holds would
    // block and never exit.
    for (;;) {
        const ssize_t got = read(out[0], block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        dom.append(block, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    // A failed fork is handled only here, after the descriptors are closed. With no child holding
    // the write end, the loop above has ended at once.
    if (pid < 0) {
        return std::nullopt;
    }
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An empty DOM counts as a failure even when the exit status is 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || dom.empty()) {
        return std::nullopt;
    }
    return dom;
}

std::vector<domCell> cellsOf(std::string_view dom) {
    std::vector<domCell> cells;
    std::size_t at = 0;
    for (;;) {
        const std::size_t td = dom.find("<td", at);
        const std::size_t th = dom.find("<th", at);
        // npos is the largest value, so min picks the nearer tag, or the only one found, and gives
        // npos when neither is left.
        const std::size_t start = std::min(td, th);
        if (start == std::string_view::npos) {
            return cells;
        }
        const std::string tag(dom.substr(start + 1, 2));
        const std::size_t open = dom.find('>', start);
        const std::size_t close = dom.find("</" + tag + ">", open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            return cells;
        }
        // For `<td nowrap="">a</td>` start is 0, open 13 and close 15: the attributes are the 10
        // characters from position 3, leading space included, and the inner text is the 1
        // character at 14.
        cells.push_back({tag, std::string(dom.substr(start + 3, open - start - 3)),
                         std::string(dom.substr(open + 1, close - open - 1))});
        at = close;
    }
}

std::string textOf(std::string_view serialized) {
    static constexpr std::pair<std::string_view, std::string_view> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\u00A0"}};
    std::string text;
    for (std::size_t i = 0; i < serialized.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : entities) {
            // Text already replaced is not looked at again, so "&amp;lt;" becomes "&lt;" and not
            // "<". An entity outside the table is copied as it stands.
            if (serialized.substr(i).starts_with(entity)) {
                text += character;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += serialized[i++];
        }
    }
    return text;
}

} // namespace plindar_test
