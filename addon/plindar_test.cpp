// Shows the command-line contract of the built plindar, run through a pipe:
// the descriptor line, the arguments and their defaults, bad input, the
// encodings and the atomic write, byte for byte, and the same outcome when the
// input comes slowly, a few bytes a read.
#include "encoder.h"
#include "plindar_run.h"
#include "reference_dialect.h"
#include "small_file_system.h"
#include "utf8.h"
#include "whole_conversion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using plindar_test::golden;
using plindar_test::readFile;
using plindar_test::runPlindar;
using plindar_test::stdinKind;
using plindar_test::tempFolder;
using plindar_test::writeFile;
using reference::documentAround;

namespace {

// Runs plindar writing path, with options after it, input through the pipe.
plindar_test::runResult runWriting(const std::string& path, const std::vector<std::string>& options,
                                   const std::string& input) {
    std::vector<std::string> args = {path};
    args.insert(args.end(), options.begin(), options.end());
    return runPlindar(args, input);
}

// Checks what every run must show: exit status 0 and no output on stdout.
void expectQuietRun(const plindar_test::runResult& run) {
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ("", run.out);
}

TEST(PlindarCommandLine, NoArgumentPrintsTheDescriptorAndLeavesStdinUnread) {
    tempFolder folder;
    const auto run = runPlindar({}, "a,b\n");
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ("plindar,1.0a5,export,UTF-8\n", run.out);
    EXPECT_EQ("", run.err);
    EXPECT_EQ("a,b\n", run.unreadInput);
}

struct argumentsCase {
    std::vector<std::string> options; // after the output path
    std::string expected;
    const char* what;
};

class PlindarArguments : public testing::TestWithParam<argumentsCase> {};

TEST_P(PlindarArguments, TakeTheirDefaultsOnlyAtTheEnd) {
    const argumentsCase& c = GetParam();
    tempFolder folder;
    const auto run = runWriting(folder / "out.html", c.options, "\"h\"\n\"a\"\n");
    expectQuietRun(run);
    EXPECT_EQ("", run.err);
    EXPECT_EQ("", run.unreadInput);
    EXPECT_EQ(c.expected, readFile(folder / "out.html").value_or("no file")) << c.what;
}

const std::string plainRows =
    "<TR>\n<TH NOWRAP>\"h\"</TH>\n</TR>\n<TR>\n<TD NOWRAP>\"a\"</TD>\n</TR>\n";
const std::string styledRows =
    "<TR>\n<TH WIDTH=\"9\" NOWRAP>\"h\"</TH>\n</TR>\n<TR>\n<TD WIDTH=\"9\" NOWRAP>a</TD>\n</TR>\n";
const std::string headlessRows =
    "<TR>\n<TD NOWRAP>\"h\"</TD>\n</TR>\n<TR>\n<TD NOWRAP>\"a\"</TD>\n</TR>\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PlindarArguments, testing::Values(
    argumentsCase{{},                     documentAround("UTF-8", plainRows),     "path only: UTF-8, head, none"},
    argumentsCase{{"Shift-JIS"},          documentAround("Shift-JIS", plainRows), "head and none apply"},
    argumentsCase{{"UTF-8", "head"},      documentAround("UTF-8", plainRows),     "none applies"},
    argumentsCase{{"UTF-8", ""},          documentAround("UTF-8", plainRows),     "an empty header flag is given"},
    argumentsCase{{"", "x"},              documentAround("UTF-8", plainRows),     "an empty encoding name declares UTF-8"},
    argumentsCase{{"utf-8", "head", "9"}, documentAround("utf-8", styledRows),    "style list: data cells unquoted"},
    argumentsCase{{"UTF-8", "head", "none", "fifth", "sixth"}, documentAround("UTF-8", plainRows),     "a fifth argument changes nothing"},
    argumentsCase{{"UTF-8", "head\xFF"},  documentAround("UTF-8", headlessRows),  "a header flag that is not UTF-8 is not passed"}));
// clang-format on

struct goldenCase {
    const char* csv;
    std::vector<std::string> options; // after the output path
    const char* document;             // the golden file the output must equal
};

class PlindarGolden : public testing::TestWithParam<goldenCase> {};

TEST_P(PlindarGolden, ThroughThePipeMatchesItsGoldenFile) {
    const goldenCase& c = GetParam();
    tempFolder folder;
    expectQuietRun(runWriting(folder / "out.html", c.options, golden(c.csv)));
    EXPECT_EQ(golden(c.document), readFile(folder / "out.html")) << c.document;
}

const std::string workedStyles = "80;;#000000;b;;,40;right;#FF0000;;i;u";
const std::string fruitStyles =
    "120;;#000000;b;;,80;right;#000000;;;,80;right;#C00000;;i;,;left;#000000;;;u";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PlindarGolden, testing::Values(
    goldenCase{"worked-example.csv", {},                                 "worked-example.html"},
    goldenCase{"worked-example.csv", {"UTF-8", "head", workedStyles},    "worked-example-styled.html"},
    goldenCase{"fruit.csv",          {"UTF-8", "head", fruitStyles},     "fruit-utf8.html"},
    goldenCase{"fruit.csv",          {"Shift-JIS", "head", fruitStyles}, "fruit-sjis.html"}));
// clang-format on

// A file this large is taken in place; it ends on a page boundary with a
// one-byte field, where a read past the end would fault.
TEST(PlindarInput, RegularFileAndLargePipeInputGiveTheSameDocument) {
    tempFolder folder;
    std::string csv = "h\n";
    std::string rows = "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n";
    for (int k = 0; csv.size() < (std::size_t{3} << 19); ++k) {
        csv += "りんご," + std::to_string(k) + "\n";
        rows += "<TR>\n<TD NOWRAP>りんご</TD>\n<TD NOWRAP>" + std::to_string(k) + "</TD>\n</TR>\n";
    }
    const std::string padding(4096 - (csv.size() + 2) % 4096, 'p');
    csv += padding + ",x";
    rows += "<TR>\n<TD NOWRAP>" + padding + "</TD>\n<TD NOWRAP>x</TD>\n</TR>\n";
    ASSERT_EQ(0u, csv.size() % 4096);
    expectQuietRun(runPlindar({folder / "pipe.html"}, csv, stdinKind::pipe));
    expectQuietRun(runPlindar({folder / "file.html"}, csv, stdinKind::regularFile));
    EXPECT_EQ(documentAround("UTF-8", rows), readFile(folder / "pipe.html"));
    EXPECT_EQ(documentAround("UTF-8", rows), readFile(folder / "file.html"));
}

TEST(PlindarInput, LeadingByteOrderMarkIsDropped) {
    tempFolder folder;
    expectQuietRun(runPlindar({folder / "out.html", "Shift-JIS"}, "\xEF\xBB\xBFName\n"));
    EXPECT_EQ(documentAround("Shift-JIS", "<TR>\n<TH NOWRAP>Name</TH>\n</TR>\n"),
              readFile(folder / "out.html"));
}

struct badInputCase {
    std::string input;
    stdinKind kind;
    const char* what;
};

class PlindarBadInput : public testing::TestWithParam<badInputCase> {};

TEST_P(PlindarBadInput, PrintsTheDiagnosticAndLeavesTheFileAlone) {
    const badInputCase& c = GetParam();
    tempFolder folder;
    ASSERT_TRUE(writeFile(folder / "out.html", "earlier"));
    const auto run = runPlindar({folder / "out.html"}, c.input, c.kind);
    expectQuietRun(run);
    EXPECT_EQ("stdin read error.\n", run.err) << c.what;
    EXPECT_EQ("earlier", readFile(folder / "out.html")) << c.what;
    EXPECT_EQ(std::vector<std::string>{"out.html"}, folder.names());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PlindarBadInput, testing::Values(
    badInputCase{"a,b\n\xFF\n",   stdinKind::pipe,        "byte 255"},
    badInputCase{"a\xC0\x80",     stdinKind::pipe,        "overlong"},
    badInputCase{"a\xED\xA0\x80", stdinKind::regularFile, "surrogate"},
    badInputCase{"a\xE3\x81",     stdinKind::pipe,        "truncated at the end"},
    badInputCase{std::string(std::size_t{2} << 20, 'a') + "\xE3\x81", stdinKind::regularFile, "a large file truncated at the end"},
    badInputCase{"",              stdinKind::folder,      "standard input cannot be read"}));
// clang-format on

struct slowPipeCase {
    std::string input;
    std::vector<std::string> options; // after the output path
    std::size_t writeSize;            // bytes a read
    const char* what;
};

class PlindarSlowPipe : public testing::TestWithParam<slowPipeCase> {};

// The outcome of the whole input at once, worked out the literal way: the
// diagnostic for text that is not UTF-8, else the document in the encoding, or no
// file when a character has no form in it.
TEST_P(PlindarSlowPipe, GivesTheOutcomeOfTheWholeInput) {
    const slowPipeCase& c = GetParam();
    const std::string encode = c.options.empty() ? "UTF-8" : c.options[0];
    const std::string prpty = c.options.size() > 2 ? c.options[2] : "none";
    const bool valid = plindar_core::isValidUtf8(c.input);
    std::optional<std::string> expected;
    if (valid) {
        expected = reference::convertWhole(
            reference::document(plindar_core::dropByteOrderMark(c.input),
                                plindar_core::declaredName(encode), "head", prpty),
            plindar_core::selectEncoding(encode));
    }

    tempFolder folder;
    ASSERT_TRUE(writeFile(folder / "out.html", "earlier"));
    plindar_test::launch how;
    how.args = {folder / "out.html"};
    how.args.insert(how.args.end(), c.options.begin(), c.options.end());
    how.input = c.input;
    how.writeSize = c.writeSize;
    const auto run = runPlindar(how);
    expectQuietRun(run);
    EXPECT_EQ(valid ? "" : "stdin read error.\n", run.err) << c.what;
    EXPECT_EQ("", run.unreadInput) << c.what;
    EXPECT_EQ(expected.value_or("earlier"), readFile(folder / "out.html")) << c.what;
    EXPECT_EQ(std::vector<std::string>{"out.html"}, folder.names());
}

const std::string slowCsv = "\xEF\xBB\xBF名前,数量,備考\n"
                            "りんご,3,\"赤い, 甘い\"\n\n\n"
                            "みかん,12,\"箱入り \"\"特選\"\"\"\n"
                            "ぶどう,5,\"二行に\nわたる\"\r\n" +
                            std::string(70, '\n') + "¥100,x,\"end\"";
const std::string slowStyles = "40;;#000000;b;;,20;right;#C00000;;i;,;;#000000;;;u";
const std::string emoji = "\xF0\x9F\x8D\x8E";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PlindarSlowPipe, testing::Values(
    slowPipeCase{slowCsv,                       {},                                   1, "UTF-8, a byte a read"},
    slowPipeCase{slowCsv,                       {"Shift-JIS", "head", slowStyles},    3, "Shift-JIS, styled"},
    slowPipeCase{slowCsv,                       {"JIS", "head", slowStyles},          2, "ISO-2022-JP keeps its state from read to read"},
    slowPipeCase{slowCsv,                       {"EUC"},                              5, "EUC-JP"},
    slowPipeCase{"h\n\"a\n" + slowCsv,          {"UTF-8", "head", slowStyles},        7, "a quote never closed"},
    slowPipeCase{slowCsv + emoji + "\n",         {"Shift-JIS"},                        4, "an emoji late: no file, no message"},
    slowPipeCase{slowCsv + "\xFF\n",             {},                                   4, "byte 255 late: the diagnostic"},
    slowPipeCase{emoji + slowCsv + "\xE3\x81",    {"Shift-JIS"},                        6, "an emoji early, then a character cut short at the end: the diagnostic"}));
// clang-format on

TEST(PlindarInput, ArgumentsThatAreNotUtf8GiveNoFileAndNoMessage) {
    tempFolder folder;
    const std::vector<std::vector<std::string>> cases = {
        {folder / "out\xFF.html"},
        {folder / "out.html", "Shift-JIS\xC0\x80"},
        {folder / "out.html", "UTF-8", "head", "80\xED\xA0\x80"}};
    for (const auto& args : cases) {
        const auto run = runPlindar(args, "bad input \xFF too\n");
        expectQuietRun(run);
        EXPECT_EQ("", run.err);
        EXPECT_EQ("", run.unreadInput); // the host's input is still taken
    }
    EXPECT_TRUE(folder.names().empty());
}

struct encodingCase {
    std::string name;
    std::string declared;   // what the META line names
    std::string headerCell; // what the line "<TH NOWRAP>りんご¥</TH>" and its line feed become
};

class PlindarEncodings : public testing::TestWithParam<encodingCase> {};

TEST_P(PlindarEncodings, WriteTheirBytesOrNoFileForAnEmoji) {
    const encodingCase& c = GetParam();
    tempFolder folder;
    expectQuietRun(runPlindar({folder / "out.html", c.name}, "りんご¥\n"));
    EXPECT_EQ(documentAround(c.declared, "<TR>\n" + c.headerCell + "</TR>\n"),
              readFile(folder / "out.html"));

    ASSERT_TRUE(writeFile(folder / "kept.html", "earlier"));
    const auto run = runPlindar({folder / "kept.html", c.name}, "h\napple \xF0\x9F\x8D\x8E\n");
    expectQuietRun(run);
    EXPECT_EQ("", run.err);
    const std::string expectedKept =
        c.name == "UTF-8" ? documentAround("UTF-8", "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n<TR>\n<TD "
                                                    "NOWRAP>apple \xF0\x9F\x8D\x8E</TD>\n</TR>\n")
                          : "earlier";
    EXPECT_EQ(expectedKept, readFile(folder / "kept.html"));
    EXPECT_EQ((std::vector<std::string>{"kept.html", "out.html"}), folder.names());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PlindarEncodings, testing::Values(
    encodingCase{"Shift-JIS", "Shift-JIS",   "<TH NOWRAP>\x82\xE8\x82\xF1\x82\xB2\\</TH>\n"},
    encodingCase{"EUC",       "EUC-JP",      "<TH NOWRAP>\xA4\xEA\xA4\xF3\xA4\xB4\\</TH>\n"},
    // JIS X 0201 Roman lasts until the line end, where it returns to ASCII.
    encodingCase{"JIS",       "ISO-2022-JP", "<TH NOWRAP>\x1B$B$j$s$4\x1B(J\\</TH>\x1B(B\n"},
    encodingCase{"UTF-8",     "UTF-8",       "<TH NOWRAP>りんご¥</TH>\n"}));
// clang-format on

TEST(PlindarWrite, FailedWritesLeaveEverythingAsItWas) {
    tempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder / "taken"));
    for (const std::string& path : {folder / "missing/out.html", folder / "taken"}) {
        const auto run = runPlindar({path}, "a\n");
        expectQuietRun(run);
        EXPECT_EQ("", run.err);
    }
    EXPECT_EQ(std::vector<std::string>{"taken"}, folder.names());
    EXPECT_TRUE(std::filesystem::is_empty(folder / "taken"));
}

// Shows that the path keeps its earlier content while the input is still coming,
// however much of it has been converted: here all the parts but the last.
TEST(PlindarWrite, NothingReachesThePathBeforeTheInputEnds) {
    tempFolder folder;
    ASSERT_TRUE(writeFile(folder / "out.html", "earlier"));
    std::string first = "h\n";
    std::string rows = "<TR>\n<TH NOWRAP>h</TH>\n</TR>\n";
    for (int k = 0; first.size() < (std::size_t{3} << 20); ++k) {
        first += "りんご," + std::to_string(k) + "\n";
        rows += "<TR>\n<TD NOWRAP>りんご</TD>\n<TD NOWRAP>" + std::to_string(k) + "</TD>\n</TR>\n";
    }
    plindar_test::launch how;
    how.args = {folder / "out.html"};
    how.feed = [&](int fd) {
        std::vector<std::string_view> pieces;
        for (std::size_t at = 0; at < first.size(); at += 65'536) {
            pieces.push_back(std::string_view(first).substr(at, 65'536));
        }
        pieces.emplace_back(); // waits until the last piece has been read
        ASSERT_TRUE(plindar_test::writeInReads(fd, pieces));
        EXPECT_EQ("earlier", readFile(folder / "out.html"));
        ASSERT_TRUE(plindar_test::writeInReads(fd, {"last"}));
    };
    expectQuietRun(runPlindar(how));
    rows += "<TR>\n<TD NOWRAP>last</TD>\n</TR>\n";
    EXPECT_EQ(documentAround("UTF-8", rows), readFile(folder / "out.html"));
    EXPECT_EQ(std::vector<std::string>{"out.html"}, folder.names());
}

TEST(PlindarWrite, NewFileGetsTheUmasksPermissionsAndA255ByteNameWorks) {
    tempFolder folder;
    const std::string name(255, 'x');
    const mode_t previous = umask(022);
    expectQuietRun(runPlindar({folder / name}, "a\n"));
    umask(previous);
    struct stat status {};
    ASSERT_EQ(0, stat((folder / name).c_str(), &status));
    EXPECT_EQ(0644u, status.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{name}, folder.names());
}

// Reads a named pipe as `cat` does, up to limit bytes, then closes it.
class pipeReader {
public:
    pipeReader(const std::string& path, std::size_t limit)
        : path(path), reader([this, limit] {
              const int fd = open(this->path.c_str(), O_RDONLY | O_CLOEXEC);
              char block[65536];
              for (ssize_t n;
                   fd >= 0 && got.size() < limit &&
                   (n = read(fd, block, std::min(sizeof block, limit - got.size()))) > 0;) {
                  got.append(block, static_cast<std::size_t>(n));
              }
              if (fd >= 0) {
                  close(fd);
              }
              done = true;
          }) {}

    // What was read; a reader still waiting for a writer is released by a writer
    // that writes nothing.
    std::string finish() {
        while (!done) {
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reader.join();
        return got;
    }

private:
    std::string path;
    std::string got;
    std::atomic<bool> done = false;
    std::thread reader;
};

// Shows that a named pipe at the output path gets the whole document, in order,
// once it is converted, and nothing at all from a run that fails; and that a
// reader that goes away early ends neither the run nor its exit status 0. The
// auxiliary file stays out of sight in the temporary folder.
TEST(PlindarWrite, NamedPipeIsWrittenIntoOnlyOnceTheDocumentIsWhole) {
    tempFolder folder;
    ASSERT_EQ(0, mkfifo((folder / "pipe").c_str(), 0600));
    ASSERT_TRUE(std::filesystem::create_directory(folder / "tmp"));
    std::string csv = "h\n";
    for (int k = 0; k < 100000; ++k) {
        csv += "りんご," + std::to_string(k) + "\n";
    }
    expectQuietRun(runPlindar({folder / "file.html", "Shift-JIS"}, csv));
    const std::optional<std::string> document = readFile(folder / "file.html");
    ASSERT_TRUE(document && document->size() > (std::size_t{1} << 20));

    std::optional<plindar_test::temporaryFolderSetting> tmp(std::in_place, folder / "tmp");
    struct pipeCase {
        std::string input;
        std::size_t limit;
        std::string expected;
    };
    // clang-format off
    const pipeCase cases[] = {
        {csv,                          std::string::npos, *document},
        {csv + "\xF0\x9F\x8D\x8E\n", std::string::npos, ""},       // no form in Shift-JIS
        {csv,                          100,               document->substr(0, 100)}};
    // clang-format on
    for (const pipeCase& c : cases) {
        pipeReader cat(folder / "pipe", c.limit);
        const auto run = runPlindar({folder / "pipe", "Shift-JIS"}, c.input);
        expectQuietRun(run);
        EXPECT_EQ("", run.err);
        EXPECT_TRUE(c.expected == cat.finish()) << "limit " << c.limit;
    }
    tmp.reset();
    EXPECT_EQ((std::vector<std::string>{"file.html", "pipe", "tmp"}), folder.names());
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
}

// Shows that a link to standard output, as /dev/stdout is one, gets the
// document there, through the pipe that standard output is.
TEST(PlindarWrite, LinkToStandardOutputWritesTheDocumentThere) {
    tempFolder folder;
    ASSERT_EQ(0, symlink("/proc/self/fd/1", (folder / "stdout").c_str()));
    ASSERT_TRUE(std::filesystem::create_directory(folder / "tmp"));
    const plindar_test::temporaryFolderSetting tmp(folder / "tmp");
    expectQuietRun(runPlindar({folder / "file.html"}, "a,b\n1,2\n"));
    const auto run = runPlindar({folder / "stdout"}, "a,b\n1,2\n");
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_EQ(readFile(folder / "file.html"), run.out);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
}

// Shows that the converted document for a pipe is held in /tmp when TMPDIR is
// empty, relative, missing or not a folder, so that the pipe still gets all of
// it. /tmp is a tmpfs of the test's own here, which nothing else sees, and it
// holds nothing afterwards; a copy of the program runs from there, since the
// build folder may lie in the /tmp that the tmpfs covers.
TEST(PlindarWrite, PipeGetsTheDocumentWhateverTmpdirSays) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a private /tmp can only be mounted as root";
    }
    const std::string program = plindar_test::plindarProgram();
    ASSERT_FALSE(program.empty());
    const plindar_test::smallFileSystem privateTmp("/tmp", std::size_t{256} << 20);
    if (!privateTmp.failure().empty()) {
        GTEST_SKIP() << "no private /tmp can be mounted here (" << privateTmp.failure() << ")";
    }
    const plindar_test::temporaryFolderSetting inTmp("/tmp");
    tempFolder folder;
    const std::string copy = folder / "plindar";
    ASSERT_TRUE(writeFile(copy, program));
    ASSERT_EQ(0, chmod(copy.c_str(), 0755));
    ASSERT_EQ(0, mkfifo((folder / "pipe").c_str(), 0600));
    ASSERT_TRUE(writeFile(folder / "a-file", ""));
    ASSERT_TRUE(std::filesystem::create_directories(folder / "relative/tmp"));
    const std::string csv = "h\nりんご,1\n";
    plindar_test::launch toFile;
    toFile.args = {folder / "file.html", "EUC"};
    toFile.input = csv;
    toFile.program = copy;
    expectQuietRun(plindar_test::runPlindar(toFile));
    const std::optional<std::string> document = readFile(folder / "file.html");
    ASSERT_TRUE(document.has_value());
    for (const std::string& value :
         {std::string(), std::string("relative/tmp"), folder / "missing", folder / "a-file"}) {
        SCOPED_TRACE("TMPDIR=" + value);
        pipeReader cat(folder / "pipe", std::string::npos);
        plindar_test::launch how;
        how.args = {folder / "pipe", "EUC"};
        how.input = csv;
        how.environment = {{"TMPDIR", value}};
        how.program = copy;
        how.workingFolder = folder.path(); // where the relative folder would be found
        const auto run = plindar_test::runPlindar(how);
        expectQuietRun(run);
        EXPECT_EQ("", run.err);
        EXPECT_EQ(*document, cat.finish());
    }
    EXPECT_EQ(std::vector<std::string>{std::filesystem::path(folder.path()).filename()},
              plindar_test::namesIn("/tmp"));
}

} // namespace
