// A pseudo-terminal of the test's own: the side a program reads and writes as its
// terminal, and the side the test plays the person at the keyboard and screen on.
#pragma once

#include <string>

namespace plindar_test {

class pseudoTerminal {
public:
    // Opens both sides; ok() is false when the system has no pseudo-terminal to give.
    pseudoTerminal();
    ~pseudoTerminal();
    pseudoTerminal(const pseudoTerminal&) = delete;
    pseudoTerminal& operator=(const pseudoTerminal&) = delete;

    bool ok() const { return terminal >= 0; }
    // The program's side, open for reading and writing.
    int terminalFd() const { return terminal; }

    // Types the bytes, as a person would; false when they were not all taken.
    bool type(const std::string& bytes);
    // The lines typed and not yet read on the program's side.
    std::string unread();

private:
    int keyboard = -1; // the controlling side
    int terminal = -1;
};

} // namespace plindar_test
