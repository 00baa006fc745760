// Shows that a replaced file's successor is protected exactly as it was: its
// access control list byte for byte (its mask no plain group bits), no list
// where it had none although the folder's default would give one, its other
// extended attributes, and its permission bits without the set-ID bits; that a
// grant of privileges is not carried over; and that a user who cannot keep the
// file's group gets a file without group bits rather than one its own group reads.
#include "file_protection.h"

#include "atomic_write.h"
#include "files.h"
#include "plindar_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using plindar_core::atomicFile;
using plindar_core::auxiliaryKind;
using plindar_test::readFile;
using plindar_test::tempFolder;
using plindar_test::writeFile;

namespace {

constexpr uid_t otherUser = 4321;
constexpr gid_t otherGroup = 4322;
constexpr gid_t thirdGroup = 4399;

// One entry of a POSIX access control list as Linux stores it in
// system.posix_acl_access: a tag, the permissions (4 read, 2 write, 1 execute) and
// the user or group it names.
struct aclEntry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};
constexpr std::uint16_t userObj = 0x01, namedUser = 0x02, groupObj = 0x04, mask = 0x10,
                        other = 0x20;
constexpr std::uint32_t noId = 0xFFFFFFFF;

// The stored form: version 2, then each entry, little-endian, in tag order.
std::string aclBytes(const std::vector<aclEntry>& entries) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int k = 0; k < size; ++k) {
            bytes += static_cast<char>(value >> (8 * k) & 0xFF);
        }
    };
    put(2, 4);
    for (const aclEntry& e : entries) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return bytes;
}

std::optional<std::string> attribute(const std::string& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(size));
    return value;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(0, stat(path.c_str(), &status)) << path;
    return status.st_mode & 07777;
}

// "u::rw- u:4321:r-- g::--- m::r-- o::---": a private file that one other user may read.
const std::string sharedWithOneUser = aclBytes({{userObj, 6, noId},
                                                {namedUser, 4, otherUser},
                                                {groupObj, 0, noId},
                                                {mask, 4, noId},
                                                {other, 0, noId}});

class FileProtection : public testing::TestWithParam<auxiliaryKind> {
protected:
    bool replace(const std::string& bytes = "new") {
        atomicFile file(path, GetParam());
        return file.put(bytes) && file.commit();
    }
    // False (and the test skipped) when the temporary folder's file system keeps
    // no access control lists.
    bool setList(const std::string& at, const char* name, const std::string& bytes) {
        if (setxattr(at.c_str(), name, bytes.data(), bytes.size(), 0) == 0) {
            return true;
        }
        EXPECT_EQ(ENOTSUP, errno) << std::strerror(errno);
        return false;
    }
    tempFolder folder;
    const std::string path = folder / "out.html";
};

INSTANTIATE_TEST_SUITE_P(Kinds, FileProtection,
                         testing::Values(auxiliaryKind::unnamedWherePossible,
                                         auxiliaryKind::namedOnly));

TEST_P(FileProtection, AccessListIsKeptExactlyAndItsMaskIsNoGroupReading) {
    ASSERT_TRUE(writeFile(path, "old"));
    ASSERT_EQ(0, chmod(path.c_str(), 0600));
    if (!setList(path, "system.posix_acl_access", sharedWithOneUser)) {
        GTEST_SKIP() << "the temporary folder's file system keeps no access control lists";
    }
    ASSERT_EQ(0640u, modeOf(path)); // the mask shows as the group bits
    ASSERT_TRUE(replace());
    EXPECT_EQ("new", readFile(path));
    EXPECT_EQ(sharedWithOneUser, attribute(path, "system.posix_acl_access"));
    EXPECT_EQ(0640u, modeOf(path));
    EXPECT_EQ(std::vector<std::string>{"out.html"}, folder.names());
}

TEST_P(FileProtection, FolderDefaultListDoesNotWidenAFileThatHadNone) {
    const std::string defaultList = aclBytes({{userObj, 6, noId},
                                              {namedUser, 6, otherUser},
                                              {groupObj, 4, noId},
                                              {mask, 6, noId},
                                              {other, 4, noId}});
    if (!setList(folder.path(), "system.posix_acl_default", defaultList)) {
        GTEST_SKIP() << "the temporary folder's file system keeps no access control lists";
    }
    ASSERT_TRUE(writeFile(path, "old"));
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    // Written with the list of the folder, then given the plain mode: no list.
    ASSERT_EQ(0, removexattr(path.c_str(), "system.posix_acl_access"));
    ASSERT_TRUE(replace());
    EXPECT_EQ(std::nullopt, attribute(path, "system.posix_acl_access"));
    EXPECT_EQ(0640u, modeOf(path));
}

TEST_P(FileProtection, OtherAttributesAreKeptAndSetIdBitsDropped) {
    ASSERT_TRUE(writeFile(path, "old"));
    ASSERT_EQ(0, chmod(path.c_str(), 06755));
    const std::string note = "the user's own note";
    const bool attributes = setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) == 0;
    ASSERT_TRUE(replace());
    EXPECT_EQ(0755u, modeOf(path));
    if (attributes) {
        EXPECT_EQ(note, attribute(path, "user.note"));
    } else {
        std::printf("the temporary folder's file system keeps no user attributes\n");
    }
}

// A file capability grants privileges as the set-ID bits do.
TEST_P(FileProtection, FileCapabilityIsNotCarriedOver) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file a capability";
    }
    ASSERT_TRUE(writeFile(path, "old"));
    ASSERT_EQ(0, chmod(path.c_str(), 0755));
    // Revision 2 (0x02000000) with the effective flag (1), then the permitted set
    // holding CAP_NET_BIND_SERVICE (bit 10), all little-endian.
    std::string capability(20, '\0');
    capability[0] = 0x01;
    capability[3] = 0x02;
    capability[5] = 0x04;
    ASSERT_EQ(
        0, setxattr(path.c_str(), "security.capability", capability.data(), capability.size(), 0))
        << std::strerror(errno);
    ASSERT_TRUE(replace());
    EXPECT_EQ(std::nullopt, attribute(path, "security.capability"));
    EXPECT_EQ(0755u, modeOf(path));
}

// Shows, with the built plindar run as a user of no other group, that a file of
// that user whose group it cannot keep comes back without group bits, and that
// its list (which names that group's entry) does not go onto a file of another group.
TEST(FileProtectionOwner, GroupThatCannotBeKeptLosesItsBits) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can run plindar as another user";
    }
    tempFolder folder;
    ASSERT_EQ(0, chmod(folder.path().c_str(), 0711));
    ASSERT_TRUE(std::filesystem::create_directory(folder / "own"));
    ASSERT_EQ(0, chown((folder / "own").c_str(), otherUser, otherGroup));
    const std::string path = folder / "own/out.html";
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "with a list" : "plain");
        ASSERT_TRUE(writeFile(path, "old"));
        ASSERT_EQ(0, chown(path.c_str(), otherUser, thirdGroup));
        ASSERT_EQ(0, chmod(path.c_str(), 0640));
        if (withList && setxattr(path.c_str(), "system.posix_acl_access", sharedWithOneUser.data(),
                                 sharedWithOneUser.size(), 0) != 0) {
            GTEST_SKIP() << "the temporary folder's file system keeps no access control lists";
        }
        plindar_test::launch how;
        how.args = {path};
        how.input = "a,b\n";
        how.user = std::pair{otherUser, otherGroup};
        const auto run = plindar_test::runPlindar(how);
        if (run.exitStatus == 126 || run.exitStatus == 127) {
            GTEST_SKIP() << "the built plindar or this folder cannot be reached by uid "
                         << otherUser << " from where they lie";
        }
        EXPECT_EQ(0, run.exitStatus);
        struct stat status {};
        ASSERT_EQ(0, stat(path.c_str(), &status));
        EXPECT_TRUE(readFile(path)->starts_with("<HTML>"));
        EXPECT_EQ(otherGroup, status.st_gid);
        // With a list the group bits are its mask: none leaves its entries nothing.
        EXPECT_EQ(0600u, status.st_mode & 07777);
    }
}

} // namespace
