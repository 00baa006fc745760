// The test's pseudo-terminal: posix_openpt for the controlling side, the
// terminal side opened by its name and never made anyone's controlling terminal.
#include "terminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace plindar_test {

pseudoTerminal::pseudoTerminal() {
    keyboard = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keyboard < 0) {
        return;
    }
    const char* name =
        grantpt(keyboard) == 0 && unlockpt(keyboard) == 0 ? ptsname(keyboard) : nullptr;
    if (name != nullptr) {
        terminal = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
}

pseudoTerminal::~pseudoTerminal() {
    for (int fd : {terminal, keyboard}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

bool pseudoTerminal::type(const std::string& bytes) {
    return write(keyboard, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// A typed line is ready to read once the terminal has taken it in, which may be
// a moment after it was typed; a read that would wait means nothing is left.
std::string pseudoTerminal::unread() {
    std::string lines;
    char block[4096];
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        const int got = poll(&ready, 1, 200);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || (ready.revents & POLLIN) == 0) {
            return lines;
        }
        const ssize_t n = read(terminal, block, sizeof block);
        if (n <= 0) {
            return lines;
        }
        lines.append(block, static_cast<std::size_t>(n));
    }
}

} // namespace plindar_test
