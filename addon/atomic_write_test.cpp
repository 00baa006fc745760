// Shows that the atomic write replaces a file whole or leaves everything as it
// was, with no auxiliary file behind, for both kinds of auxiliary file; and what
// each kind of output path gets: files replaced with their permissions, links
// kept, devices and pipes written into, everything else left alone.
#include "atomic_write.h"

#include "file_descriptor.h"
#include "files.h"
#include "leftover_sweep.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Shows that a commit removes the auxiliary files that killed runs left in its
// folder, and nothing else: not one that a living run holds locked, not the old
// short shape, not a folder or a link of that name (leftover_sweep_test has the rest).
TEST_P(AtomicWrite, CommitRemovesOnlyTheLeftoversOfRunsThatAreGone) {
    const std::string prefix(plindar_core::auxiliaryPrefix);
    const std::string leftover = prefix + "Ab12Cd34Ef56Gh78Ij90KlMn";
    const std::string held = prefix + "HeldHeldHeldHeldHeldHeld";
    const std::string shapedFolder = prefix + "FolderFolderFolderFolder";
    const std::string shapedLink = prefix + "LinkLinkLinkLinkLinkLink";
    for (const std::string& name : {leftover, held, std::string(".plndAb12Cd")}) {
        ASSERT_TRUE(writeFile(folder / name, "left"));
    }
    const plindar_core::fileDescriptor holder(open((folder / held).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(0, flock(holder.get(), LOCK_EX));
    ASSERT_EQ(0, mkdir((folder / shapedFolder).c_str(), 0755));
    ASSERT_EQ(0, symlink("out.html", (folder / shapedLink).c_str()));

    EXPECT_TRUE(write(folder / "out.html", "new"));
    EXPECT_EQ("new", readFile(folder / "out.html"));
    EXPECT_EQ((std::vector<std::string>{shapedFolder, held, shapedLink, ".plndAb12Cd", "out.html"}),
              folder.names());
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

TEST(AtomicWriteNaming, NamedAuxiliaryFileHasTheAuxiliaryShape) {
    tempFolder folder;
    atomicFile file(folder / "out.html", auxiliaryKind::namedOnly);
    ASSERT_TRUE(file.isOpen());
    const std::vector<std::string> names = folder.names();
    ASSERT_EQ(1u, names.size());
    EXPECT_TRUE(plindar_core::isAuxiliaryName(names[0])) << names[0];
}

// Shows that a pipe or a device at the path is written into at commit only if
// the path still leads to it: given meanwhile to a file, a link to a file, another
// pipe or another device node, it gets nothing, nothing is written anywhere, and
// the file keeps every byte, its tail too.
TEST_P(AtomicWrite, StreamNoLongerAtThePathGetsNothing) {
    enum class then { file, linkToFile, otherPipe, otherDevice };
    const std::string earlier = "an earlier file, longer than the document, whose tail must stay\n";
    for (const then change : {then::file, then::linkToFile, then::otherPipe, then::otherDevice}) {
        SCOPED_TRACE(static_cast<int>(change));
        tempFolder at;
        const std::string path = at / "out";
        const plindar_test::temporaryFolderSetting tmp(at.path());
        plindar_core::fileDescriptor firstReader;
        if (change == then::otherDevice) {
            if (geteuid() != 0) {
                std::printf("not root: no device nodes\n");
                continue;
            }
            ASSERT_EQ(0, mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)));
        } else {
            ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
            firstReader =
                plindar_core::fileDescriptor(open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        }
        atomicFile out(path, GetParam());
        ASSERT_TRUE(out.isOpen());
        ASSERT_TRUE(out.put("<HTML>the new document</HTML>\n"));
        ASSERT_EQ(0, rename(path.c_str(), (at / "moved").c_str()));
        plindar_core::fileDescriptor otherReader;
        switch (change) {
        case then::file:
            ASSERT_TRUE(writeFile(path, earlier));
            break;
        case then::linkToFile:
            ASSERT_TRUE(writeFile(at / "target", earlier));
            ASSERT_EQ(0, symlink("target", path.c_str()));
            break;
        case then::otherPipe:
            ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
            otherReader =
                plindar_core::fileDescriptor(open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
            break;
        case then::otherDevice:
            ASSERT_EQ(0, mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)));
            break;
        }
        EXPECT_FALSE(out.commit());
        char byte = 0;
        for (const plindar_core::fileDescriptor* reader : {&firstReader, &otherReader}) {
            if (reader->isOpen()) {
                EXPECT_EQ(-1, read(reader->get(), &byte, 1)) << "a pipe was written into";
            }
        }
        if (change == then::file || change == then::linkToFile) {
            EXPECT_EQ(earlier, readFile(path));
        }
    }
}

// Shows that a folder that may be written and searched but not read, a drop box
// (0733 for another user, 0333 for its owner), takes a new file and a replaced one.
TEST_P(AtomicWrite, FolderThatMayBeWrittenButNotReadTakesTheFile) {
    constexpr uid_t otherUser = 4321;
    constexpr gid_t otherGroup = 4322;
    const bool root = geteuid() == 0;
    const std::string box = folder / "box";
    const std::string path = box + "/out.html";
    ASSERT_EQ(0, chmod(folder.path().c_str(), 0711));
    ASSERT_EQ(0, mkdir(box.c_str(), 0700));
    ASSERT_EQ(0, chmod(box.c_str(), root ? 0733 : 0333));
    // As root, which may read any folder, the write runs as another user in a child.
    const auto writeThere = [&](const std::string& bytes) {
        if (!root) {
            return write(path, bytes);
        }
        const pid_t child = fork();
        if (child == 0) {
            const bool dropped =
                setgroups(0, nullptr) == 0 && setgid(otherGroup) == 0 && setuid(otherUser) == 0;
            _exit(dropped && write(path, bytes) ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(writeThere("first"));
    EXPECT_TRUE(writeThere("second"));
    ASSERT_EQ(0, chmod(box.c_str(), 0755));
    EXPECT_EQ("second", readFile(path));
    EXPECT_EQ(std::vector<std::string>{"out.html"}, plindar_test::namesIn(box));
}

// What stands at the output path before the write. Links point into the folder
// "in", so that a file replaced through one must have its auxiliary file there.
enum class before {
    nothing,
    file,
    privateFile,
    foreignFile,
    linkToFile,
    relativeLink,
    linkChain,
    danglingLink,
    linkToFolder,
    folder,
    namedPipe,
    linkToPipe,
    socket,
    nullDevice,
    linkToNullDevice,
    fullDevice,
    blockDevice
};

struct pathCase {
    before kind;
    const char* what;
    bool written;   // whether commit() succeeds
    mode_t typeNow; // what the path itself is afterwards (lstat)
    mode_t modeNow; // the permission bits of what it leads to, afterwards
};

constexpr uid_t foreignOwner = 4321;
constexpr gid_t foreignGroup = 4322;
const std::string document = "<HTML>the new document</HTML>\n";

class OutputPaths : public testing::TestWithParam<std::tuple<pathCase, auxiliaryKind>> {
protected:
    void SetUp() override {
        previousMask = umask(022);
        ASSERT_TRUE(std::filesystem::create_directory(folder / "tmp"));
        ASSERT_TRUE(std::filesystem::create_directory(folder / "in"));
    }
    void TearDown() override { umask(previousMask); }

    // Makes what the case puts at the path; false (with a reason) when it cannot
    // be made here.
    bool make(before kind, std::string& whyNot);

    // What came out of the pipe that the path leads to.
    std::string received() {
        std::string bytes(document.size() + 1, '\0');
        const ssize_t n = read(fifoReader, bytes.data(), bytes.size());
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        close(fifoReader);
        return bytes;
    }

    tempFolder folder;
    const std::string path = folder / "out";
    std::string linkText; // the link at the path, when there is one
    std::string leadsTo;  // what the path leads to, when that is a file
    int fifoReader = -1;
    const plindar_test::temporaryFolderSetting tmp{folder / "tmp"};
    mode_t previousMask = 0;
};

bool OutputPaths::make(before kind, std::string& whyNot) {
    const std::string target = folder / "in/target";
    const auto link = [&](const std::string& text) {
        linkText = text;
        return symlink(text.c_str(), path.c_str()) == 0;
    };
    const auto file = [&](const std::string& at, mode_t mode) {
        leadsTo = at;
        return writeFile(at, "old") && chmod(at.c_str(), mode) == 0;
    };
    const auto fifo = [&](const std::string& at) {
        // Read and write, so that a writer's open never waits and the test holds
        // both ends; the document fits the pipe's buffer.
        return mkfifo(at.c_str(), 0640) == 0 &&
               (fifoReader = open(at.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) >= 0;
    };
    // Devices are made here with the numbers of the system's null, full and an
    // unused block device, so that the test writes to nothing outside its folder.
    const auto device = [&](const std::string& at, mode_t type, dev_t number) {
        if (geteuid() != 0) {
            whyNot = "device nodes can only be made as root";
            return false;
        }
        if (mknod(at.c_str(), type | 0620, number) != 0 || chmod(at.c_str(), 0620) != 0) {
            return false;
        }
        const int probe = open(at.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (type == S_IFCHR && probe < 0) {
            whyNot = "the temporary folder's file system refuses devices";
            return false;
        }
        if (probe >= 0) {
            close(probe);
        }
        return true;
    };
    switch (kind) {
    case before::nothing:
        leadsTo = path;
        return true;
    case before::file:
        return file(path, 0644);
    case before::privateFile:
        return file(path, 0600);
    case before::foreignFile:
        if (geteuid() != 0) {
            whyNot = "only root can give a file to another owner";
            return false;
        }
        return file(path, 0640) && chown(path.c_str(), foreignOwner, foreignGroup) == 0;
    case before::linkToFile:
        return file(target, 0640) && link(target);
    case before::relativeLink:
        return file(target, 0640) && link("in/target");
    case before::linkChain:
        // out -> in/hop (relative to out's folder) -> target (relative to in/)
        leadsTo = target;
        return file(target, 0640) && symlink("target", (folder / "in/hop").c_str()) == 0 &&
               link("in/hop");
    case before::danglingLink:
        return link(folder / "in/missing");
    case before::linkToFolder:
        return std::filesystem::create_directory(folder / "in/sub") && link(folder / "in/sub");
    case before::folder:
        return std::filesystem::create_directory(path) && chmod(path.c_str(), 0750) == 0;
    case before::namedPipe:
        return fifo(path);
    case before::linkToPipe:
        return fifo(folder / "in/pipe") && link("in/pipe");
    case before::socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) {
            whyNot = "the temporary folder's name is too long for a socket";
            return false;
        }
        path.copy(address.sun_path, path.size());
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool bound =
            s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (s >= 0) {
            close(s);
        }
        return bound && chmod(path.c_str(), 0640) == 0;
    }
    case before::nullDevice:
        return device(path, S_IFCHR, makedev(1, 3));
    case before::linkToNullDevice:
        return device(folder / "in/null", S_IFCHR, makedev(1, 3)) && link("in/null");
    case before::fullDevice:
        return device(path, S_IFCHR, makedev(1, 7));
    case before::blockDevice:
        // A number of the range kept for local use, which names no disk here.
        return device(path, S_IFBLK, makedev(240, 0));
    }
    return false;
}

mode_t typeOf(const struct stat& status) {
    return status.st_mode & S_IFMT;
}

TEST_P(OutputPaths, GetWhatTheirKindGetsAndNoAuxiliaryFileStays) {
    const auto& [c, auxiliary] = GetParam();
    std::string whyNot;
    if (!make(c.kind, whyNot)) {
        if (!whyNot.empty()) {
            GTEST_SKIP() << c.what << ": " << whyNot;
        }
        FAIL() << c.what << ": could not be made";
    }
    const std::vector<std::string> namesBefore = folder.names();
    bool committed = false;
    {
        atomicFile out(path, auxiliary);
        committed = out.put(document) && out.commit();
    }
    EXPECT_EQ(c.written, committed) << c.what;

    struct stat status {};
    ASSERT_EQ(0, lstat(path.c_str(), &status)) << c.what;
    EXPECT_EQ(c.typeNow, typeOf(status)) << c.what;
    if (!linkText.empty()) {
        EXPECT_EQ(linkText, std::filesystem::read_symlink(path).string()) << c.what;
        if (stat(path.c_str(), &status) != 0) {
            status = {}; // a link to nothing: there is no mode to compare
        }
    }
    if (c.kind != before::danglingLink) {
        EXPECT_EQ(c.modeNow, status.st_mode & 07777) << c.what;
    }
    if (c.kind == before::foreignFile) {
        EXPECT_EQ(foreignOwner, status.st_uid);
        EXPECT_EQ(foreignGroup, status.st_gid);
    }
    if (!leadsTo.empty()) {
        EXPECT_EQ(c.written ? document : "old", readFile(leadsTo)) << c.what;
    } else if (fifoReader >= 0) {
        EXPECT_EQ(c.written ? document : "", received()) << c.what;
    }
    // No auxiliary file beside the path, beside a link's target or in the
    // temporary folder, and nothing new at all.
    const std::vector<std::string> namesAfter =
        c.kind == before::nothing ? std::vector<std::string>{"in", "out", "tmp"} : namesBefore;
    EXPECT_EQ(namesAfter, folder.names()) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp")) << c.what;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "in")) {
        EXPECT_FALSE(plindar_core::isAuxiliaryName(entry.path().filename().string())) << c.what;
    }
}

void PrintTo(const pathCase& c, std::ostream* out) {
    *out << c.what;
}

constexpr mode_t reg = S_IFREG;
constexpr mode_t lnk = S_IFLNK;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OutputPaths, testing::Combine(testing::Values(
    pathCase{before::nothing,          "nothing: a new file, 0666 less the umask",      true,  reg,      0644},
    pathCase{before::file,             "a file keeps its mode",                         true,  reg,      0644},
    pathCase{before::privateFile,      "a private file stays private",                  true,  reg,      0600},
    pathCase{before::foreignFile,      "a file keeps its owner and group",              true,  reg,      0640},
    pathCase{before::linkToFile,       "a link's target is replaced, the link stays",   true,  lnk,      0640},
    pathCase{before::relativeLink,     "a relative link's target is replaced",          true,  lnk,      0640},
    pathCase{before::linkChain,        "a chain's final target is replaced",            true,  lnk,      0640},
    pathCase{before::danglingLink,     "a link to nothing gets nothing",                false, lnk,         0},
    pathCase{before::linkToFolder,     "a link to a folder gets nothing",               false, lnk,      0755},
    pathCase{before::folder,           "a folder gets nothing",                         false, S_IFDIR,  0750},
    pathCase{before::namedPipe,        "a named pipe is written into",                  true,  S_IFIFO,  0640},
    pathCase{before::linkToPipe,       "a link to a named pipe: the pipe written into", true,  lnk,      0640},
    pathCase{before::socket,           "a socket gets nothing",                         false, S_IFSOCK, 0640},
    pathCase{before::nullDevice,       "a character device is written into",            true,  S_IFCHR,  0620},
    pathCase{before::linkToNullDevice, "a link to a device: the device written into",   true,  lnk,      0620},
    pathCase{before::fullDevice,       "a device that refuses the bytes",               false, S_IFCHR,  0620},
    pathCase{before::blockDevice,      "a block device gets nothing",                   false, S_IFBLK,  0620}),
    testing::Values(auxiliaryKind::unnamedWherePossible, auxiliaryKind::namedOnly)));
// clang-format on

// Shows that the auxiliary file of a device or a pipe never has a name in the
// temporary folder, so that a run killed while it writes leaves nothing there.
TEST_P(AtomicWrite, DeviceOrPipeAuxiliaryFileIsNamelessFromTheStart) {
    ASSERT_TRUE(std::filesystem::create_directory(folder / "tmp"));
    ASSERT_EQ(0, mkfifo((folder / "pipe").c_str(), 0600));
    {
        const plindar_test::temporaryFolderSetting tmp(folder / "tmp");
        atomicFile out(folder / "pipe", GetParam());
        EXPECT_TRUE(out.isOpen());
        EXPECT_TRUE(out.put(std::string(100000, 'x')));
        EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
    }
    EXPECT_EQ((std::vector<std::string>{"pipe", "tmp"}), folder.names());
}

} // namespace
