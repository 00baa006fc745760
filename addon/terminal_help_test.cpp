// Shows that the built plindar, asked for help or its version by a person at a
// terminal, prints it, reads nothing and writes no file, and that the same
// argument through a pipe, as a host gives it, is still the output path.
#include "plindar_run.h"
#include "reference_dialect.h"
#include "terminal.h"

#include <gtest/gtest.h>

using plindar_test::launch;
using plindar_test::pseudoTerminal;
using plindar_test::readFile;
using plindar_test::runPlindar;
using plindar_test::stdinKind;
using plindar_test::tempFolder;

namespace {

const std::string usageStart = "Usage: plindar OUTPUT [ENCODING [HEADER [STYLES]]] < input.csv\n";
// The document of the input "h\n".
const std::string headerOnly =
    reference::documentAround("UTF-8", "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n");

struct optionCase {
    std::string option;
    bool isVersion;
};

// A run with the test's pseudo-terminal on standard input, in a folder of its own.
class atTerminal {
protected:
    // Runs plindar in folder with args, its standard input the terminal, on which
    // typed has been typed.
    plindar_test::runResult runAtTerminal(const std::vector<std::string>& args,
                                          const std::string& typed) {
        EXPECT_TRUE(terminal.type(typed));
        launch how;
        how.args = args;
        how.kind = stdinKind::descriptor;
        how.stdinFd = terminal.terminalFd();
        how.workingFolder = folder.path();
        return runPlindar(how);
    }
    tempFolder folder;
    pseudoTerminal terminal;
};

class TerminalHelp : public atTerminal, public testing::TestWithParam<optionCase> {};

TEST_P(TerminalHelp, AtATerminalPrintsAndReadsAndWritesNothing) {
    ASSERT_TRUE(terminal.ok()) << "no pseudo-terminal";
    // The end-of-file key after the line, so that a run that reads does not wait.
    const auto run = runAtTerminal({GetParam().option}, "a,b\n\x04");
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ("", run.err);
    if (GetParam().isVersion) {
        EXPECT_EQ("plindar 1.0a5\n", run.out);
    } else {
        EXPECT_TRUE(run.out.starts_with(usageStart)) << run.out;
        EXPECT_NE(std::string::npos, run.out.find("plindar ./--help")) << run.out;
    }
    EXPECT_EQ("a,b\n", terminal.unread());
    EXPECT_TRUE(folder.names().empty());
}

TEST_P(TerminalHelp, ThroughAPipeNamesTheOutputFile) {
    launch how;
    how.args = {GetParam().option};
    how.input = "h\n";
    how.workingFolder = folder.path();
    const auto run = runPlindar(how);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(headerOnly, readFile(folder / GetParam().option));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TerminalHelp, testing::Values(
    optionCase{"--help",    false},
    optionCase{"-h",        false},
    optionCase{"--version", true},
    optionCase{"-V",        true}));
// clang-format on

// Shows that at a terminal everything but a lone option keeps its meaning: a
// second argument makes "--help" the output path again, and the typed lines up to
// the end-of-file key are the CSV text.
class TerminalConversion : public atTerminal, public testing::Test {};

TEST_F(TerminalConversion, OptionWithMoreArgumentsIsAnOutputPath) {
    ASSERT_TRUE(terminal.ok()) << "no pseudo-terminal";
    const auto run = runAtTerminal({"--help", "UTF-8"}, "h\n\x04");
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ("", run.out);
    EXPECT_EQ(headerOnly, readFile(folder / "--help"));
}

} // namespace
