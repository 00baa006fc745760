// Shows that the atomic write replaces a file whole or leaves everything as it
// was, with no auxiliary file behind, for both kinds of auxiliary file.
#include "atomic_write.h"

#include "files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using plindar_core::atomicFile;
using plindar_core::auxiliaryKind;
using plindar_test::readFile;
using plindar_test::tempFolder;
using plindar_test::writeFile;

namespace {

class AtomicWrite : public testing::TestWithParam<auxiliaryKind> {
protected:
    bool write(const std::string& path, const std::string& bytes) {
        atomicFile file(path, GetParam());
        return file.put(bytes) && file.commit();
    }
    tempFolder folder;
};

INSTANTIATE_TEST_SUITE_P(Kinds, AtomicWrite,
                         testing::Values(auxiliaryKind::unnamedWherePossible,
                                         auxiliaryKind::namedOnly));

TEST_P(AtomicWrite, NewFileGetsTheBytesAndTheUmasksPermissions) {
    const mode_t previous = umask(027);
    EXPECT_TRUE(write(folder / "out.html", "new"));
    umask(previous);
    EXPECT_EQ("new", readFile(folder / "out.html"));
    struct stat status {};
    ASSERT_EQ(0, stat((folder / "out.html").c_str(), &status));
    EXPECT_EQ(0640u, status.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"out.html"}, folder.names());
}

TEST_P(AtomicWrite, ExistingFileIsReplacedWhole) {
    ASSERT_TRUE(writeFile(folder / "out.html", std::string(10000, 'o')));
    EXPECT_TRUE(write(folder / "out.html", "short"));
    EXPECT_EQ("short", readFile(folder / "out.html"));
    EXPECT_EQ(std::vector<std::string>{"out.html"}, folder.names());
}

TEST_P(AtomicWrite, OutputNameOf255BytesWorks) {
    const std::string name(255, 'n');
    EXPECT_TRUE(write(folder / name, "long name"));
    EXPECT_EQ("long name", readFile(folder / name));
    EXPECT_EQ(std::vector<std::string>{name}, folder.names());
}

TEST_P(AtomicWrite, BareNameGoesIntoTheWorkingFolder) {
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const bool written = write("bare.html", "bare");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(written);
    EXPECT_EQ("bare", readFile(folder / "bare.html"));
}

TEST_P(AtomicWrite, FailuresLeaveEverythingAsItWas) {
    ASSERT_TRUE(std::filesystem::create_directory(folder / "taken"));
    ASSERT_TRUE(writeFile(folder / "taken/inside", "kept"));
    for (const std::string& path : {folder / "missing/out.html", folder / "taken",
                                    folder / "taken/", folder.path() + "/", std::string()}) {
        EXPECT_FALSE(write(path, "never")) << path;
    }
    EXPECT_EQ(std::vector<std::string>{"taken"}, folder.names());
    EXPECT_EQ("kept", readFile(folder / "taken/inside"));
}

TEST_P(AtomicWrite, UncommittedFileLeavesNothing) {
    ASSERT_TRUE(writeFile(folder / "out.html", "old"));
    {
        atomicFile file(folder / "out.html", GetParam());
        ASSERT_TRUE(file.isOpen());
        EXPECT_TRUE(file.put("half a docu"));
        // While it is written, only a named auxiliary file can be seen.
        const std::size_t visible = GetParam() == auxiliaryKind::namedOnly ? 2 : 1;
        EXPECT_EQ(visible, folder.names().size());
    }
    EXPECT_EQ("old", readFile(folder / "out.html"));
    EXPECT_EQ(std::vector<std::string>{"out.html"}, folder.names());
}

TEST_P(AtomicWrite, FileSizeLimitMakesTheWriteFailAndCleansUp) {
    ASSERT_TRUE(writeFile(folder / "out.html", "old"));
    rlimit previous{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &previous));
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const bool written = write(folder / "out.html", std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ("old", readFile(folder / "out.html"));
    EXPECT_EQ(std::vector<std::string>{"out.html"}, folder.names());
}

TEST(AtomicWriteNaming, NamedAuxiliaryFileHasAShortHiddenName) {
    tempFolder folder;
    atomicFile file(folder / "out.html", auxiliaryKind::namedOnly);
    ASSERT_TRUE(file.isOpen());
    const std::vector<std::string> names = folder.names();
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ(11u, names[0].size());
    EXPECT_TRUE(names[0].starts_with(".plnd"));
}

} // namespace
