// Fault tests of the atomic write, against the built plindar: a file-size limit
// that stops the write halfway, a full file system, a kill at random moments, an
// input file cut short under a run and two runs racing for one path. After each, the output path
// holds either its earlier content or one complete document, byte for byte the one an undisturbed
// run writes, and no auxiliary file is left in the folder.
#include "plindar_run.h"
#include "small_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using plindar_test::launch;
using plindar_test::plindarRun;
using plindar_test::readFile;
using plindar_test::runPlindar;
using plindar_test::runResult;
using plindar_test::smallFileSystem;
using plindar_test::stdinKind;
using plindar_test::tempFolder;
using plindar_test::writeFile;

const std::string outName = "out.html";
const std::string earlier = "earlier content\n";

// Whether this build runs under AddressSanitizer, which g++ and clang say in
// ways of their own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

// About size bytes of CSV, the same for the same seed: numbers, words, quoted
// fields with commas, doubled quotes and line feeds, and Japanese text that every
// output encoding can hold.
std::string sampleCsv(std::size_t size, unsigned seed) {
    static const char* const words[] = {"apple",    "market", "total", "north",  "りんご",
                                        "カタカナ", "東京都", "価格",  "みかん", "出荷"};
    std::mt19937 random(seed);
    auto word = [&random] { return std::string(words[random() % std::size(words)]); };
    std::string csv = "id,item,price,note\n";
    for (unsigned row = 1; csv.size() < size; ++row) {
        csv += std::to_string(row) + "," + word() + "," + std::to_string(random() % 100000) + ",";
        switch (random() % 4) {
        case 0:
            csv += word() + " " + word();
            break;
        case 1:
            csv.append("\"").append(word()).append(", ").append(word()).append("\"");
            break;
        case 2:
            csv.append("\"").append(word()).append(" \"\"").append(word()).append("\"\"\"");
            break;
        default:
            csv.append("\"").append(word()).append("\n").append(word()).append("\"");
            break;
        }
        csv += "\n";
    }
    return csv;
}

// A run that writes the document for the input file to outPath, under the
// limit if one is given. Its standard error comes back through a pipe, which no
// file-size limit can cut short.
launch conversion(const std::string& outPath, const std::string& encode,
                  const std::string& stdinPath, std::optional<rlim_t> fileSizeLimit = {}) {
    launch how;
    how.args = {outPath, encode};
    how.kind = stdinKind::regularFile;
    how.stdinPath = stdinPath;
    how.fileSizeLimit = fileSizeLimit;
    return how;
}

// The document an undisturbed run writes for the input file.
std::string reference(const std::string& stdinPath, const std::string& encode) {
    tempFolder folder;
    const runResult end = runPlindar(conversion(folder / outName, encode, stdinPath));
    EXPECT_EQ(end.exitStatus, 0) << end.err;
    return readFile(folder / outName).value_or("");
}

// The names in the folder, sorted.
std::vector<std::string> expectedNames(bool fileThere) {
    return fileThere ? std::vector<std::string>{outName} : std::vector<std::string>{};
}

// Checks the one promise: the path holds its earlier content (or nothing, when
// there was none) or exactly the document, and the folder holds nothing else.
// True when the document is there.
bool checkOutcome(const tempFolder& folder, const std::optional<std::string>& before,
                  const std::string& document) {
    const std::optional<std::string> now = readFile(folder / outName);
    const bool whole = now == document;
    EXPECT_TRUE(whole || now == before)
        << "the path holds " << (now ? std::to_string(now->size()) + " other bytes" : "nothing")
        << "; expected " << document.size() << " bytes or the earlier content";
    EXPECT_EQ(folder.names(), expectedNames(now.has_value()));
    return whole;
}

// Input files live apart from the output folder, whose listing is checked.
struct inputFile {
    tempFolder folder;
    std::string path = folder / "input.csv";
    explicit inputFile(const std::string& csv) { EXPECT_TRUE(writeFile(path, csv)); }
};

// Shows that a file-size limit below the document's size leaves the earlier
// content (or no file) and no auxiliary file, that the program is not killed
// by SIGXFSZ and stays silent, and that a limit the document fits writes it whole.
TEST(FileSizeLimit, StopsTheWriteHalfwayAndLeavesNothingBehind) {
    const inputFile input(sampleCsv(200'000, 1));
    for (const std::string encode : {"UTF-8", "Shift-JIS", "JIS"}) {
        const std::string document = reference(input.path, encode);
        ASSERT_GT(document.size(), 200'000u);
        const rlim_t sizes[] = {
            0, 1, 4096, document.size() / 2, document.size() - 1, document.size()};
        for (const rlim_t limit : sizes) {
            for (const bool hadFile : {false, true}) {
                SCOPED_TRACE(encode + ", limit " + std::to_string(limit) +
                             (hadFile ? ", earlier file" : ", no file"));
                tempFolder folder;
                const std::optional<std::string> before =
                    hadFile ? std::optional<std::string>(earlier) : std::nullopt;
                if (hadFile) {
                    ASSERT_TRUE(writeFile(folder / outName, earlier));
                }
                const runResult end =
                    runPlindar(conversion(folder / outName, encode, input.path, limit));
                EXPECT_EQ(end.exitStatus, 0) << "a negative status is the signal that ended it";
                EXPECT_EQ(end.err, "");
                EXPECT_EQ(checkOutcome(folder, before, document), limit >= document.size());
            }
        }
    }
}

// Shows that a file system too full for the document leaves the earlier content
// (or no file) and no auxiliary file, and that one with room gets the whole document.
TEST(FullFileSystem, LeavesTheEarlierContentOrTheWholeDocument) {
    const inputFile small(sampleCsv(100'000, 2));
    const inputFile large(sampleCsv(1'000'000, 3));
    const std::string smallDocument = reference(small.path, "UTF-8");
    const std::string largeDocument = reference(large.path, "UTF-8");
    // Room for the small document alone, not for it beside an earlier file as large.
    const std::size_t room = smallDocument.size() * 3 / 2;
    ASSERT_LT(room, largeDocument.size());

    struct scenario {
        const char* what;
        const inputFile& input;
        const std::string& document;
        std::optional<std::string> before;
        bool fits;
    };
    // clang-format off
    const scenario scenarios[] = {
        {"a document that fits",                     small, smallDocument, std::nullopt,                           true},
        {"a document that fits beside a small file", small, smallDocument, earlier,                                true},
        {"no room beside an earlier file",           small, smallDocument, std::string(smallDocument.size(), 'e'), false},
        {"a document larger than the file system",   large, largeDocument, std::nullopt,                           false},
        {"a larger document over an earlier file",   large, largeDocument, earlier,                                false},
    };
    // clang-format on
    for (const scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        tempFolder folder;
        const smallFileSystem fs(folder.path(), room);
        if (!fs.failure().empty()) {
            GTEST_SKIP() << "no small file system can be mounted here (" << fs.failure() << ")";
        }
        if (s.before) {
            ASSERT_TRUE(writeFile(folder / outName, *s.before));
        }
        const runResult end = runPlindar(conversion(folder / outName, "UTF-8", s.input.path));
        EXPECT_EQ(end.exitStatus, 0);
        EXPECT_EQ(end.err, "");
        EXPECT_EQ(checkOutcome(folder, s.before, s.document), s.fits);
    }
}

// Shows that a run killed with SIGKILL at any moment, before, while or after it
// writes, leaves the earlier content (or no file) or the whole document. A new
// file leaves no auxiliary file at all; a replaced one leaves at most its named
// auxiliary file, when the kill falls between its naming and the rename, and
// the next run into the folder removes it. The moments are random but seeded,
// spread over the time an undisturbed run takes.
TEST(Killed, AtRandomMomentsDuringALargeConversion) {
    const inputFile input(sampleCsv(3'000'000, 4));
    const std::string encodings[] = {"UTF-8", "Shift-JIS"};
    std::vector<std::string> documents;
    std::chrono::steady_clock::duration longest{};
    for (const std::string& encode : encodings) {
        const auto begin = std::chrono::steady_clock::now();
        documents.push_back(reference(input.path, encode));
        longest = std::max(longest, std::chrono::steady_clock::now() - begin);
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(longest * 6 / 5);

    std::mt19937 random(20261218);
    std::uniform_int_distribution<long long> moment(0, span.count());
    int whole = 0;
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        const std::size_t e = round % 2;
        const bool hadFile = round % 4 < 2;
        const auto delay = std::chrono::microseconds(moment(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", " + encodings[e] + ", killed after " +
                     std::to_string(delay.count()) + " us");
        tempFolder folder;
        const std::optional<std::string> before =
            hadFile ? std::optional<std::string>(earlier) : std::nullopt;
        if (hadFile) {
            ASSERT_TRUE(writeFile(folder / outName, earlier));
        }
        plindarRun run(conversion(folder / outName, encodings[e], input.path));
        ASSERT_TRUE(run.started());
        std::this_thread::sleep_for(delay);
        run.signal(SIGKILL);
        const int status = run.finish().exitStatus;
        EXPECT_TRUE(status == 0 || status == -SIGKILL) << "status " << status;
        if (!hadFile) {
            whole += checkOutcome(folder, before, documents[e]);
            continue;
        }
        const std::optional<std::string> now = readFile(folder / outName);
        whole += now == documents[e];
        EXPECT_TRUE(now == documents[e] || now == before);
        EXPECT_LE(folder.names().size(), 2u);
        const runResult next = runPlindar(conversion(folder / outName, encodings[e], input.path));
        EXPECT_EQ(next.exitStatus, 0) << next.err;
        EXPECT_EQ(folder.names(), expectedNames(true));
    }
    std::printf("killed runs: %d of %d had already written the whole document\n", whole, rounds);
}

// Shows that an input file of about size bytes cut short at any moment of a
// conversion never ends the run with SIGBUS nor gives a document of a mixed
// input: it writes the document of the whole file or of what was left of it
// before it was taken, or no file and "stdin read error.", and exits with 0.
void cutShortAtRandomMoments(std::size_t size) {
    const std::string csv = sampleCsv(size, 7);
    const std::size_t kept = csv.size() / 2;
    const inputFile whole(csv);
    const inputFile shortened(csv.substr(0, kept));
    const auto begin = std::chrono::steady_clock::now();
    const std::string documents[] = {reference(whole.path, "UTF-8"),
                                     reference(shortened.path, "UTF-8")};
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        (std::chrono::steady_clock::now() - begin) / 2);

    std::mt19937 random(20261219);
    std::uniform_int_distribution<long long> moment(0, span.count());
    int refused = 0;
    constexpr int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        const auto delay = std::chrono::microseconds(moment(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", cut after " +
                     std::to_string(delay.count()) + " us");
        const inputFile input(csv);
        tempFolder folder;
        plindarRun run(conversion(folder / outName, "UTF-8", input.path));
        ASSERT_TRUE(run.started());
        std::this_thread::sleep_for(delay);
        ASSERT_EQ(0, truncate(input.path.c_str(), static_cast<off_t>(kept)));
        const runResult end = run.finish();
        EXPECT_EQ(0, end.exitStatus) << end.err;
        const std::optional<std::string> now = readFile(folder / outName);
        if (!now) {
            EXPECT_EQ("stdin read error.\n", end.err);
            ++refused;
            continue;
        }
        EXPECT_TRUE(*now == documents[0] || *now == documents[1])
            << "the path holds " << now->size() << " other bytes";
        EXPECT_EQ("", end.err);
        EXPECT_EQ(folder.names(), expectedNames(true));
    }
    std::printf("cut-short runs: %d of %d wrote no file\n", refused, rounds);
}

// A file this large is taken in place.
TEST(InputCutShort, AtRandomMomentsDuringALargeConversion) {
    cutShortAtRandomMoments(3'000'000);
}

// A file under a mebibyte is read a part at a time instead.
TEST(InputCutShort, AtRandomMomentsDuringASmallConversion) {
    cutShortAtRandomMoments(900'000);
}

// Shows that a run under an address-space limit (RLIMIT_AS, set in the child
// before the program starts) exits with status 0 and says nothing whatever the
// limit: the earlier file stays, or the whole document is there, and nothing else
// is left. The limits climb in small steps from where the program cannot even be
// loaded to where it converts, so that memory runs out at each point in between.
TEST(MemoryLimit, EveryLimitEndsWithStatusZeroAndTheEarlierFileOrTheDocument) {
    if (underAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
    }
    const inputFile input(sampleCsv(20'000, 8));
    for (const std::string encode : {"UTF-8", "Shift-JIS"}) {
        SCOPED_TRACE(encode);
        const std::string document = reference(input.path, encode);
        int loaded = 0;
        int refused = 0;
        int written = 0;
        constexpr rlim_t step = 64 << 10;
        for (rlim_t limit = 1 << 20; written < 4 && limit < (rlim_t{1} << 30); limit += step) {
            SCOPED_TRACE("limit " + std::to_string(limit >> 10) + " KiB");
            tempFolder folder;
            ASSERT_TRUE(writeFile(folder / outName, earlier));
            launch how = conversion(folder / outName, encode, input.path);
            how.addressSpaceLimit = limit;
            const runResult end = runPlindar(how);
            // 127 is the loader's (or a failed exec's) status when the program could
            // not be mapped at all; the program itself never ends so.
            if (end.exitStatus == 127) {
                continue;
            }
            ++loaded;
            EXPECT_EQ(0, end.exitStatus) << end.err;
            EXPECT_EQ("", end.err);
            if (checkOutcome(folder, earlier, document)) {
                ++written;
            } else {
                ++refused;
                written = 0;
            }
        }
        std::printf("%s: %d runs loaded, %d of them wrote no file\n", encode.c_str(), loaded,
                    refused);
        EXPECT_GT(refused, 0) << "memory never ran out after the program was loaded";
        EXPECT_EQ(4, written) << "no limit let the document be written";
    }
}

// The same for a Japanese document of several blocks, which is converted on a
// second thread: the limits climb past where the thread's stack cannot be had (the
// conversion then runs on the one thread) to where it can, up to one that leaves
// room for any stack size the system gives a thread by default.
TEST(MemoryLimit, EveryLimitEndsWithStatusZeroAndTheEarlierFileOrTheDocumentOnTwoThreads) {
    if (underAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here allows";
    }
    const inputFile input(sampleCsv(600'000, 9));
    const std::string document = reference(input.path, "Shift-JIS");
    ASSERT_GT(document.size(), std::size_t{1} << 20);
    int refused = 0;
    int written = 0;
    bool last = false;
    constexpr rlim_t step = 256 << 10;
    for (rlim_t limit = 1 << 20; limit <= (rlim_t{64} << 20); limit += step) {
        SCOPED_TRACE("limit " + std::to_string(limit >> 10) + " KiB");
        tempFolder folder;
        ASSERT_TRUE(writeFile(folder / outName, earlier));
        launch how = conversion(folder / outName, "Shift-JIS", input.path);
        how.addressSpaceLimit = limit;
        const runResult end = runPlindar(how);
        if (end.exitStatus == 127) { // not loaded, as above
            continue;
        }
        EXPECT_EQ(0, end.exitStatus) << end.err;
        EXPECT_EQ("", end.err);
        last = checkOutcome(folder, earlier, document);
        ++(last ? written : refused);
    }
    std::printf("%d runs wrote the document, %d wrote no file\n", written, refused);
    EXPECT_GT(refused, 0) << "memory never ran out after the program was loaded";
    EXPECT_TRUE(last) << "the highest limit did not let the document be written";
}

// Shows that two runs writing different documents to one path at the same time
// leave one of the two documents whole, and no auxiliary file.
TEST(Concurrent, TwoConversionsToOnePathLeaveOneWholeDocument) {
    const inputFile first(sampleCsv(1'000'000, 5));
    const inputFile second(sampleCsv(1'000'000, 6));
    const std::string documents[] = {reference(first.path, "UTF-8"), reference(second.path, "EUC")};
    ASSERT_NE(documents[0], documents[1]);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tempFolder folder;
        ASSERT_TRUE(writeFile(folder / outName, earlier));
        plindarRun a(conversion(folder / outName, "UTF-8", first.path));
        plindarRun b(conversion(folder / outName, "EUC", second.path));
        ASSERT_TRUE(a.started());
        ASSERT_TRUE(b.started());
        EXPECT_EQ(a.finish().exitStatus, 0);
        EXPECT_EQ(b.finish().exitStatus, 0);
        const std::optional<std::string> now = readFile(folder / outName);
        EXPECT_TRUE(now == documents[0] || now == documents[1])
            << "the path holds " << (now ? std::to_string(now->size()) + " bytes" : "nothing");
        EXPECT_EQ(folder.names(), expectedNames(true));
    }
}

} // namespace
