// Shows how standard input is taken: a large regular file in place, from any
// offset and to its last byte, and what becomes of it when the file is cut short
// or rewritten while it is held; a pipe read whole.
#include "files.h"
#include "input_reader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using plindar_core::inputBuffer;
using plindar_core::mappedInput;
using plindar_core::readAll;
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
            const std::optional<inputBuffer> input = readAll(file.fd);
            ASSERT_TRUE(input);
            EXPECT_TRUE(input->bytes() == std::string_view(bytes).substr(offset));
            EXPECT_TRUE(input->unchanged());
            // Consumed as a read consumes it.
            EXPECT_EQ(static_cast<off_t>(size), lseek(file.fd, 0, SEEK_CUR));
        }
    }
}

TEST(InputReader, ReadsSmallFilesPipesAndASecondLargeFileWhole) {
    const std::string small = patterned(mappedInput::minimumSize - 1);
    openFile smallFile(small);
    const std::optional<inputBuffer> fromSmall = readAll(smallFile.fd);
    ASSERT_TRUE(fromSmall);
    EXPECT_TRUE(fromSmall->bytes() == small);

    // One mapping is guarded at a time; a second large file is read instead.
    const std::string large = patterned(mappedInput::minimumSize * 2);
    openFile first(large);
    openFile second(large);
    const std::optional<inputBuffer> held = readAll(first.fd);
    const std::optional<inputBuffer> read = readAll(second.fd);
    ASSERT_TRUE(held && read);
    EXPECT_TRUE(held->bytes() == large);
    EXPECT_TRUE(read->bytes() == large);
    EXPECT_TRUE(held->unchanged() && read->unchanged());

    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    const std::string piped = patterned(200'000); // more than a pipe holds at once
    const pid_t writer = fork();
    if (writer == 0) {
        close(ends[0]);
        std::string_view rest = piped;
        while (!rest.empty()) {
            const ssize_t n = write(ends[1], rest.data(), rest.size());
            if (n <= 0) {
                _exit(1);
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        _exit(0);
    }
    close(ends[1]);
    const std::optional<inputBuffer> fromPipe = readAll(ends[0]);
    close(ends[0]);
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(fromPipe);
    EXPECT_TRUE(fromPipe->bytes() == piped);
    EXPECT_TRUE(fromPipe->unchanged());
}

// Shows that a file cut short while it is held does not end the process: the
// lost bytes read as NUL and the input no longer counts as unchanged.
TEST(InputReader, AFileCutShortReadsAsZerosAndCountsAsChanged) {
    const std::string bytes = patterned(mappedInput::minimumSize * 2);
    openFile file(bytes);
    const std::optional<inputBuffer> input = readAll(file.fd);
    ASSERT_TRUE(input);
    const std::size_t kept = 10'000;
    ASSERT_EQ(0, truncate(file.path.c_str(), kept));
    EXPECT_EQ(sumOf(std::string_view(bytes).substr(0, kept)), sumOf(input->bytes()));
    EXPECT_EQ(bytes.size(), input->bytes().size());
    EXPECT_FALSE(input->unchanged());
}

TEST(InputReader, AFileRewrittenInPlaceCountsAsChanged) {
    const std::string bytes = patterned(mappedInput::minimumSize * 2);
    openFile file(bytes, O_RDWR);
    const std::optional<inputBuffer> input = readAll(file.fd);
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->unchanged());
    ASSERT_EQ(1, pwrite(file.fd, "!", 1, 5000));
    EXPECT_FALSE(input->unchanged());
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
        const std::optional<inputBuffer> input = readAll(file.fd);
        ASSERT_TRUE(input);
        EXPECT_EXIT(raise(SIGBUS), testing::KilledBySignal(SIGBUS), "");
        EXPECT_TRUE(input->unchanged());
    }
    sigaction(SIGBUS, &saved, nullptr);
}

} // namespace
