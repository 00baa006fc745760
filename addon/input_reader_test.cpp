// Shows how standard input is taken: a large regular file in place, from any
// offset and to its last byte, and what becomes of it when the file is cut short
// or rewritten while it is held; a pipe a read at a time, each read's end falling
// anywhere, inside a character or the byte-order mark too, with the same text or
// the same failure as the whole input gives.
#include "files.h"
#include "input_reader.h"
#include "plindar_run.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using plindar_core::inputReader;
using plindar_core::mappedInput;
using plindar_test::tempFolder;
using plindar_test::writeFile;

// Bytes that differ from place to place, so that a shifted or stale view shows.
std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t k = 0; k < size; ++k) {
        bytes[k] = static_cast<char>('a' + (k * 7 + k / 4096) % 26);
    }
    return bytes;
}

// An open file of the given bytes, its modification time set well in the past
// so that any later change moves it.
struct openFile {
    tempFolder folder;
    std::string path = folder / "input.csv";
    int fd = -1;
    explicit openFile(const std::string& bytes, int mode = O_RDONLY) {
        EXPECT_TRUE(writeFile(path, bytes));
        const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        EXPECT_EQ(0, utimensat(AT_FDCWD, path.c_str(), past, 0));
        fd = open(path.c_str(), mode);
        EXPECT_GE(fd, 0);
    }
    ~openFile() { close(fd); }
};

// The whole text the reader gives, its parts joined; std::nullopt when it fails.
// Every part is whole characters, and none is longer than a read.
std::optional<std::string> textOf(inputReader& reader) {
    std::string text;
    for (;;) {
        const std::optional<std::string_view> part = reader.next();
        if (!part) {
            EXPECT_FALSE(reader.next()) << "a failure is for good";
            return std::nullopt;
        }
        if (part->empty()) {
            return text;
        }
        EXPECT_LE(part->size(), inputReader::partSize);
        EXPECT_TRUE(plindar_core::isValidUtf8(*part));
        text += *part;
    }
}

// Reads every byte, so that a missing page would fault.
std::size_t sumOf(std::string_view bytes) {
    std::size_t sum = 0;
    for (const char c : bytes) {
        sum += static_cast<unsigned char>(c);
    }
    return sum;
}

TEST(InputReader, TakesALargeFileFromItsOffsetToItsLastByte) {
    // Sizes that end on a page boundary and just past one; offsets on and off one.
    const std::size_t sizes[] = {mappedInput::minimumSize + 4096, mappedInput::minimumSize * 3 + 1};
    const off_t offsets[] = {0, 1, 4096, 12345};
    for (const std::size_t size : sizes) {
        const std::string bytes = patterned(size);
        for (const off_t offset : offsets) {
            SCOPED_TRACE("size " + std::to_string(size) + ", offset " + std::to_string(offset));
            openFile file(bytes);
            ASSERT_EQ(offset, lseek(file.fd, offset, SEEK_SET));
            inputReader input(file.fd);
            EXPECT_TRUE(textOf(input) == std::string_view(bytes).substr(offset));
            EXPECT_TRUE(input.unchanged());
            // Consumed as a read consumes it.
            EXPECT_EQ(static_cast<off_t>(size), lseek(file.fd, 0, SEEK_CUR));
        }
    }
}

TEST(InputReader, ReadsSmallFilesAndASecondLargeFile) {
    const std::string small = patterned(mappedInput::minimumSize - 1);
    openFile smallFile(small);
    inputReader fromSmall(smallFile.fd);
    EXPECT_EQ(small, textOf(fromSmall));

    // One mapping is guarded at a time; a second large file is read instead.
    const std::string large = patterned(mappedInput::minimumSize * 2);
    openFile first(large);
    openFile second(large);
    inputReader held(first.fd);
    inputReader read(second.fd);
    EXPECT_EQ(large, textOf(held));
    EXPECT_EQ(large, textOf(read));
    EXPECT_TRUE(held.unchanged() && read.unchanged());
}

struct readsCase {
    std::vector<std::string> reads; // what each read of the pipe takes
    const char* what;
};

class InputReaderReads : public testing::TestWithParam<readsCase> {};

// The text of the whole input is the strict UTF-8 check of all of it at once, one
// leading byte-order mark dropped.
TEST_P(InputReaderReads, GiveTheTextOrTheFailureOfTheWholeInput) {
    const readsCase& c = GetParam();
    std::string whole;
    std::vector<std::string_view> pieces;
    for (const std::string& read : c.reads) {
        whole += read;
        pieces.emplace_back(read);
    }
    const std::optional<std::string> expected =
        plindar_core::isValidUtf8(whole)
            ? std::optional<std::string>(plindar_core::dropByteOrderMark(whole))
            : std::nullopt;

    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    std::thread feeder([&] {
        EXPECT_TRUE(plindar_test::writeInReads(ends[1], pieces));
        close(ends[1]);
    });
    inputReader reader(ends[0]);
    EXPECT_EQ(expected, textOf(reader)) << c.what;
    feeder.join();
    // A failure reads the rest of the input all the same.
    char left;
    EXPECT_EQ(0, read(ends[0], &left, 1)) << c.what;
    close(ends[0]);
}

const std::string longRun(700'000, 'a'); // longer than a part

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, InputReaderReads, testing::Values(
    readsCase{{""},                                      "empty input"},
    readsCase{{"\xEF", "\xBB\xBF" "a,b\n"},              "the mark cut after its first byte"},
    readsCase{{"\xEF\xBB", "\xBF" "a"},                  "the mark cut after its second byte"},
    readsCase{{"\xEF", "\xBB", "\xBF"},                   "the mark alone, a byte a read"},
    readsCase{{"\xEF\xBB\xBF", "\xEF\xBB\xBF" "a"},        "a second mark stays"},
    readsCase{{"a", "\xEF\xBB\xBF"},                      "a mark after the start stays"},
    readsCase{{"\xEF\xBB"},                               "the start of a mark and the end of the input"},
    readsCase{{"a\xC2", "\xA5"},                          "inside a two-byte character"},
    readsCase{{"a\xE3", "\x81\x82"},                      "after a three-byte character's first byte"},
    readsCase{{"a\xE3\x81", "\x82" "b"},                  "before its last byte"},
    readsCase{{"\xF0", "\x9F", "\x8D", "\x8E"},            "a four-byte character, a byte a read"},
    readsCase{{"a,b\n", "\n", "\n\"x", "\"\n"},            "quotes and line feeds: the reader does not mind them"},
    readsCase{{longRun + "\xE3", "\x81\x82"},             "a read longer than a part, cut inside a character"},
    readsCase{{"a\xE3", "\x81"},                          "a character the input's end cuts short"},
    readsCase{{"a\xE3", "z"},                             "a first byte before ASCII"},
    readsCase{{"ok", "\x80"},                             "a stray continuation byte first in a read"},
    readsCase{{"\xED", "\xA0\x80"},                       "a surrogate across the cut"},
    readsCase{{"\xF4\x90", "\x80\x80"},                   "above U+10FFFF across the cut"},
    readsCase{{"\xC0", "\x80"},                           "an overlong form across the cut"},
    readsCase{{"a,b\n", "c,d\n", longRun, "e\xFF", "more\n"}, "byte 255 late, with more after it"}));
// clang-format on

// Shows that a file cut short while it is held does not end the process: the
// lost bytes read as NUL and the input no longer counts as unchanged.
TEST(InputReader, AFileCutShortReadsAsZerosAndCountsAsChanged) {
    const std::string bytes = patterned(mappedInput::minimumSize * 2);
    openFile file(bytes);
    inputReader input(file.fd);
    const std::optional<std::string_view> first = input.next();
    ASSERT_TRUE(first);
    std::size_t size = first->size();
    ASSERT_LT(std::size_t{10'000}, size);
    ASSERT_EQ(0, truncate(file.path.c_str(), 10'000));
    // The parts after the first lie wholly past the new end.
    std::size_t sumAfter = 0;
    std::optional<std::string_view> part;
    while ((part = input.next()) && !part->empty()) {
        sumAfter += sumOf(*part);
        size += part->size();
    }
    EXPECT_FALSE(part); // the end of such an input is a failure
    EXPECT_EQ(0u, sumAfter);
    EXPECT_EQ(bytes.size(), size);
    EXPECT_FALSE(input.unchanged());
}

TEST(InputReader, AFileRewrittenInPlaceCountsAsChanged) {
    const std::string bytes = patterned(mappedInput::minimumSize * 2);
    openFile file(bytes, O_RDWR);
    inputReader input(file.fd);
    ASSERT_TRUE(input.next());
    ASSERT_TRUE(input.unchanged());
    ASSERT_EQ(1, pwrite(file.fd, "!", 1, 5000));
    EXPECT_FALSE(input.unchanged());
    EXPECT_FALSE(input.readToEnd());
}

// Shows that a small file, which is read rather than taken in place, is held to
// the same: cut short, grown or rewritten in place while it is read, it gives no
// text; rewritten after its last read, it counts as changed.
TEST(InputReader, ASmallFileThatChangesWhileItIsReadGivesNoText) {
    const std::string bytes = patterned(mappedInput::minimumSize - 100'000);
    ASSERT_GT(bytes.size(), 2 * inputReader::partSize);
    enum class change { none, cutShort, grown, rewritten, rewrittenAfterTheEnd };
    for (const change c : {change::none, change::cutShort, change::grown, change::rewritten,
                           change::rewrittenAfterTheEnd}) {
        SCOPED_TRACE(static_cast<int>(c));
        openFile file(bytes, O_RDWR);
        inputReader input(file.fd);
        const std::optional<std::string_view> first = input.next();
        ASSERT_TRUE(first && first->size() < bytes.size());
        std::string text(*first);
        switch (c) {
        case change::cutShort:
            ASSERT_EQ(0, ftruncate(file.fd, static_cast<off_t>(bytes.size() / 2)));
            break;
        case change::grown:
            ASSERT_EQ(3, pwrite(file.fd, "abc", 3, static_cast<off_t>(bytes.size())));
            break;
        case change::rewritten:
            ASSERT_EQ(1, pwrite(file.fd, "!", 1, static_cast<off_t>(bytes.size() - 10)));
            break;
        default:
            break;
        }
        std::optional<std::string_view> part;
        while ((part = input.next()) && !part->empty()) {
            text += *part;
        }
        if (c == change::none || c == change::rewrittenAfterTheEnd) {
            ASSERT_TRUE(part.has_value());
            EXPECT_TRUE(text == bytes);
        } else {
            EXPECT_FALSE(part.has_value()) << "a changed file gave a text";
        }
        if (c == change::rewrittenAfterTheEnd) {
            ASSERT_EQ(1, pwrite(file.fd, "!", 1, 0));
        }
        EXPECT_EQ(c == change::none, input.unchanged());
        EXPECT_EQ(c == change::none, input.readToEnd());
    }
}

// Shows that the guard takes only faults of the file it holds: any other SIGBUS
// goes to the action there was before (here the default, which ends the process;
// a sanitizer's own handler would otherwise stand there).
TEST(InputReaderDeathTest, AnyOtherBusErrorStillEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct sigaction deflt {};
    struct sigaction saved {};
    deflt.sa_handler = SIG_DFL;
    ASSERT_EQ(0, sigaction(SIGBUS, &deflt, &saved));
    {
        const std::string bytes = patterned(mappedInput::minimumSize);
        openFile file(bytes);
        inputReader input(file.fd);
        ASSERT_TRUE(input.next());
        EXPECT_EXIT(raise(SIGBUS), testing::KilledBySignal(SIGBUS), "");
        EXPECT_TRUE(input.unchanged());
    }
    sigaction(SIGBUS, &saved, nullptr);
}

} // namespace
