// Runs of the built plindar as a host starts it: arguments, standard input
// through a pipe, from a file or from a folder, standard output and error
// through pipes, and the way the run ended. The command-line tests and the
// fault tests both start the program this way.
#pragma once

#include "files.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

namespace plindar_test {

// How the program's standard input is fed: descriptor is the test's own open
// descriptor (a terminal, say), taken as it is.
enum class stdinKind { pipe, regularFile, folder, descriptor };

// What to run.
struct launch {
    std::vector<std::string> args; // after the program name
    std::string input;             // the bytes on standard input, through a pipe or a file
    stdinKind kind = stdinKind::pipe;
    // pipe only: the input in writes of this many bytes, each once the program has
    // read the one before, so that each is one read of its own (0: as the pipe takes it)
    std::size_t writeSize = 0;
    // pipe only: writes the input itself, in place of input, on the feeder's thread;
    // the pipe is closed when it returns
    std::function<void(int fd)> feed;
    std::string stdinPath;               // regularFile: this file as it stands, in place of input
    std::optional<rlim_t> fileSizeLimit; // RLIMIT_FSIZE for the run alone
    std::optional<rlim_t> addressSpaceLimit; // RLIMIT_AS for the run alone, in bytes
    // The run as this user and group, with no other groups (a test run as root only)
    std::optional<std::pair<uid_t, gid_t>> user;
    // Variables set for the run alone, over the test's own environment
    std::vector<std::pair<std::string, std::string>> environment;
    std::string program;       // a copy of the built plindar to run in its place, when not empty
    int stdinFd = -1;          // descriptor: standard input
    std::string workingFolder; // where the run starts, when not the test's own
};

// What a run of the program left behind.
struct runResult {
    int exitStatus = -1000; // minus the number of the signal that ended it; -1000 when it never ran
    std::string out;
    std::string err;
    std::string unreadInput; // pipe only: what the program left in its standard input
};

// A run that goes on by itself once started: its input is fed and its output
// collected while it runs, so that a test can signal it, change its input file
// or start another beside it.
class plindarRun {
public:
    // Starts the run; started() is false when it could not be.
    explicit plindarRun(const launch& how);
    // Waits for a run not yet finished.
    ~plindarRun();
    plindarRun(const plindarRun&) = delete;
    plindarRun& operator=(const plindarRun&) = delete;

    bool started() const { return pid > 0; }

    // Sends the signal to the run, until it has been finished.
    void signal(int number);

    // Waits for the run to end and gives what it left behind; an empty result
    // when it never started or was finished before.
    runResult finish();

private:
    tempFolder scratch; // the input file or folder, when standard input is one
    std::string input;  // pipe only: what the feeder writes
    std::size_t writeSize = 0;
    std::function<void(int fd)> feed;
    pid_t pid = -1;
    int inWrite = -1; // pipe only: the feeder's end
    int inRead = -1;  // pipe only: kept, so that what the run left unread can be taken
    int outRead = -1;
    int errRead = -1;
    std::thread feeder, outReader, errReader;
    runResult result;
};

// Writes each piece into the pipe fd once the pipe is empty, so that a reader
// blocked on the other end takes exactly that piece with its next read; true when
// every piece went in. The wait ends as soon as the pipe is emptied, by the reader
// or by whoever takes what it left.
bool writeInReads(int fd, const std::vector<std::string_view>& pieces);

// The bytes of the built plindar, for a test that runs a copy where the build
// folder cannot be seen (under a private /tmp, say).
std::string plindarProgram();

// Runs plindar as described, to its end.
runResult runPlindar(const launch& how);

// Runs plindar with args (after the program name), feeding input.
runResult runPlindar(const std::vector<std::string>& args, const std::string& input,
                     stdinKind kind = stdinKind::pipe);

} // namespace plindar_test
