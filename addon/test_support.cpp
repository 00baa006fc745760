// Helpers shared by the add-on's tests.
#include "test_support.h"

#include "test_paths.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace plindar_test {

// Gives a test a folder of its own, whole-file reads and writes, and runs of the built program as
// a child process. runPlindar prepares standard input of the asked kind, forks, then reads both
// outputs to their ends while a thread feeds the input pipe. Only then does it reap the child and
// collect the input left over. The pipe ends must be closed in the right process, because
// readAllFrom returns only at end of file or on an error.
tempFolder::tempFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/plindar-test-XXXXXX";
    // mkdtemp replaces the six X's in pattern itself, so root may be taken from it only
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort(); // no test can run without its folder
    }
    root = pattern;
}

tempFolder::~tempFolder() {
    std::error_code ignored; // a folder that cannot be removed only costs disk space
    std::filesystem::remove_all(root, ignored);
}

std::vector<std::string> tempFolder::names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file gives an empty string here, not std::nullopt, which is kept for a file that
    // does not open.
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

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

} // namespace

runResult runPlindar(const std::vector<std::string>& args, const std::string& input,
                     stdinKind kind) {
    // A program that leaves its input unread must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // Holds the input file, or itself serves as the folder on standard input, so it has to live
    // until the child has ended.
    tempFolder scratch;
    int inFd = -1;
    int inPipe[2] = {-1, -1};
    if (kind == stdinKind::pipe) {
        if (pipe(inPipe) != 0) {
            return {};
        }
        inFd = inPipe[0];
    } else if (kind == stdinKind::regularFile) {
        writeFile(scratch / "stdin", input);
        inFd = open((scratch / "stdin").c_str(), O_RDONLY);
    } else {
        inFd = open(scratch.path().c_str(), O_RDONLY | O_DIRECTORY);
    }
    int outPipe[2];
    int errPipe[2];
    if (inFd < 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        return {};
    }
    // execv wants writable char pointers ended by a null one. They point into program and copies,
    // so neither may change or go away before the fork.
    std::vector<char*> argv;
    std::string program = plindarBinary;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        dup2(inFd, STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // The child must drop its copy of the input pipe's write end, or its own standard input
        // would never reach its end. The test passes over the -1 of an unused pipe and keeps
        // descriptors 0 to 2.
        for (int fd : {inFd, inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
            if (fd > STDERR_FILENO) {
                close(fd);
            }
        }
        execv(argv[0], argv.data());
        // _exit leaves out the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
    if (kind != stdinKind::pipe) {
        close(inFd);
    }
    // While the parent held these write ends, the reads below would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    std::thread feeder;
    if (kind == stdinKind::pipe) {
        // A thread writes the input, because one larger than the pipe's capacity would block here
        // while the child waits for its output to be read.
        feeder = std::thread([&input, fd = inPipe[1]] {
            std::string_view rest = input;
            while (!rest.empty()) {
                const ssize_t written = write(fd, rest.data(), rest.size());
                if (written <= 0) {
                    break; // the program stopped reading: that is what some tests look for
                }
                rest.remove_prefix(static_cast<std::size_t>(written));
            }
            close(fd);
        });
    }
    runResult result;
    // Both outputs are drained at once: a child blocked on a full error pipe would otherwise never
    // finish its standard output.
    std::thread errReader([&result, fd = errPipe[0]] { result.err = readAllFrom(fd); });
    result.out = readAllFrom(outPipe[0]);
    errReader.join();
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (kind == stdinKind::pipe) {
        // The program has ended: what it did not read is still in the pipe.
        result.unreadInput = readAllFrom(inFd);
        close(inFd);
        // Joined after the drain above, since the feeder may be blocked on a full pipe whose read
        // end this process still holds.
        feeder.join();
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string golden(const std::string& name) {
    return readFile(std::string(testDataDir) + "/" + name).value_or(std::string());
}

} // namespace plindar_test
