// Runs of the built plindar: fork, the descriptors put in place, exec, and
// threads that feed the input and collect the output until the run ends.
#include "plindar_run.h"

#include "test_paths.h"
#include "write_all.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char**
    environ; // the process's environment, which POSIX names but no header declares everywhere

namespace plindar_test {

using plindar_core::writeAll;

namespace {

std::string readAllFrom(int fd) {
    std::string bytes;
    char block[4096];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return bytes;
        }
        bytes.append(block, static_cast<std::size_t>(got));
    }
}

void closeIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Both ends close on exec, so that no other run started meanwhile holds them
// open: a reader would otherwise wait for that run too.
bool makePipe(int (&ends)[2]) {
    return pipe2(ends, O_CLOEXEC) == 0;
}

} // namespace

bool writeInReads(int fd, const std::vector<std::string_view>& pieces) {
    for (const std::string_view piece : pieces) {
        // Bytes still in the pipe would join this piece in one read.
        for (int waiting = 1; waiting > 0;) {
            if (ioctl(fd, FIONREAD, &waiting) != 0) {
                return false;
            }
            if (waiting > 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        if (!writeAll(fd, piece)) {
            return false;
        }
    }
    return true;
}

plindarRun::plindarRun(const launch& how) {
    // A program that leaves its input unread must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int stdinFd = -1;
    if (how.kind == stdinKind::pipe) {
        int ends[2];
        if (!makePipe(ends)) {
            return;
        }
        inRead = stdinFd = ends[0];
        inWrite = ends[1];
        input = how.input;
        writeSize = how.writeSize;
        feed = how.feed;
    } else if (how.kind == stdinKind::regularFile) {
        std::string path = how.stdinPath;
        if (path.empty()) {
            path = scratch / "stdin";
            if (!writeFile(path, how.input)) {
                return;
            }
        }
        stdinFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } else if (how.kind == stdinKind::folder) {
        stdinFd = open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        stdinFd = fcntl(how.stdinFd, F_DUPFD_CLOEXEC, 0);
    }
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (stdinFd < 0 || !makePipe(out) || !makePipe(err)) {
        for (int fd :
             {out[0], out[1], err[0], err[1], how.kind == stdinKind::pipe ? -1 : stdinFd}) {
            closeIfOpen(fd);
        }
        return; // the pipe's ends, if any, go with the destructor
    }
    std::vector<std::string> args = {how.program.empty() ? plindarBinary : how.program};
    args.insert(args.end(), how.args.begin(), how.args.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The environment, made before the fork: the child may only call what is safe there.
    std::vector<std::string> variables;
    for (char** at = environ; *at != nullptr; ++at) {
        const std::string_view variable = *at;
        const bool replaced =
            std::any_of(how.environment.begin(), how.environment.end(),
                        [&](const auto& set) { return variable.starts_with(set.first + "="); });
        if (!replaced) {
            variables.emplace_back(variable);
        }
    }
    for (const auto& [name, value] : how.environment) {
        variables.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    pid = fork();
    if (pid == 0) {
        // The child: only async-signal-safe calls until exec. dup2 leaves the
        // copies open across exec; every other descriptor closes there.
        if (dup2(stdinFd, STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 ||
            dup2(err[1], STDERR_FILENO) < 0) {
            _exit(126);
        }
        // Ignored signals stay ignored across exec; the program is to start as a
        // host starts it, with the default actions, its own handling under test.
        struct sigaction deflt {};
        deflt.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &deflt, nullptr);
        sigaction(SIGXFSZ, &deflt, nullptr);
        if (!how.workingFolder.empty() && chdir(how.workingFolder.c_str()) != 0) {
            _exit(126);
        }
        if (how.fileSizeLimit) {
            const rlimit limit{*how.fileSizeLimit, *how.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(126);
            }
        }
        if (how.addressSpaceLimit) {
            const rlimit limit{*how.addressSpaceLimit, *how.addressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                _exit(126);
            }
        }
        if (how.user && (setgroups(0, nullptr) != 0 || setgid(how.user->second) != 0 ||
                         setuid(how.user->first) != 0)) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (how.kind != stdinKind::pipe) {
        close(stdinFd);
    }
    close(out[1]);
    close(err[1]);
    outRead = out[0];
    errRead = err[0];
    if (pid < 0) {
        closeIfOpen(inRead);
        closeIfOpen(inWrite);
        closeIfOpen(outRead);
        closeIfOpen(errRead);
        return;
    }
    if (inWrite >= 0) {
        feeder = std::thread([this] {
            // A write that fails means the program stopped reading: that is what some
            // tests look for.
            if (feed) {
                feed(inWrite);
            } else if (writeSize == 0) {
                (void)writeAll(inWrite, input);
            } else {
                std::vector<std::string_view> pieces;
                for (std::size_t at = 0; at < input.size(); at += writeSize) {
                    pieces.push_back(std::string_view(input).substr(at, writeSize));
                }
                (void)writeInReads(inWrite, pieces);
            }
            closeIfOpen(inWrite);
        });
    }
    outReader = std::thread([this] { result.out = readAllFrom(outRead); });
    errReader = std::thread([this] { result.err = readAllFrom(errRead); });
}

plindarRun::~plindarRun() {
    finish();
    for (int* fd : {&inRead, &inWrite, &outRead, &errRead}) {
        closeIfOpen(*fd);
    }
}

void plindarRun::signal(int number) {
    if (started()) {
        kill(pid, number);
    }
}

runResult plindarRun::finish() {
    if (!started()) {
        return {};
    }
    outReader.join();
    errReader.join();
    closeIfOpen(outRead);
    closeIfOpen(errRead);
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (inRead >= 0) {
        // The program has ended: what it did not read is still in the pipe, and the
        // feeder ends once that has been taken.
        result.unreadInput = readAllFrom(inRead);
        closeIfOpen(inRead);
        feeder.join();
    }
    if (waited == pid) {
        result.exitStatus = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }
    pid = -1;
    return std::move(result);
}

std::string plindarProgram() {
    return readFile(plindarBinary).value_or(std::string());
}

runResult runPlindar(const launch& how) {
    return plindarRun(how).finish();
}

runResult runPlindar(const std::vector<std::string>& args, const std::string& input,
                     stdinKind kind) {
    launch how;
    how.args = args;
    how.input = input;
    how.kind = kind;
    return runPlindar(how);
}

} // namespace plindar_test
