// Shows where the home folder and the user's Trash are found: HOME, else
// the password database, as GLib finds them, read afresh at every call.
#include "home_folder.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Restores an environment variable as it was when it goes.
class savedVariable {
public:
    explicit savedVariable(const char* name)
        : name(name), was(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
    ~savedVariable() {
        if (was) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
    savedVariable(const savedVariable&) = delete;
    savedVariable& operator=(const savedVariable&) = delete;

private:
    const char* name;
    bool was;
    QByteArray value;
};

// Shows that HOME counts whenever it is set, empty too, and that without it
// the running user's entry in the password database gives the home folder.
TEST(HomeFolder, IsHomeElseThePasswordDatabase) {
    const savedVariable home("HOME");
    EXPECT_EQ(homeFolder(), testHome());
    qputenv("HOME", "");
    EXPECT_EQ(homeFolder(), QString());
    qputenv("HOME", "relative");
    EXPECT_EQ(homeFolder(), "relative");
    qunsetenv("HOME");
    const passwd* entry = getpwuid(getuid());
    EXPECT_EQ(homeFolder(), entry ? QFile::decodeName(entry->pw_dir) : QString());
}

struct problemCase {
    const char* home; // "$root" stands for the test's folder
    homeProblem problem;
};

class HomeFolderProblemTest : public testing::TestWithParam<problemCase> {};

// Shows which home folders can hold the destination folder.
TEST_P(HomeFolderProblemTest, NeedsAnAbsoluteFolder) {
    QTemporaryDir root(testHome() + "/home-XXXXXX");
    ASSERT_TRUE(root.isValid());
    writeFile(root.path() + "/file", "x");
    ASSERT_TRUE(QDir().mkpath(root.path() + "/folder"));
    ASSERT_TRUE(QFile::link(root.path() + "/folder", root.path() + "/link"));
    const QString home = QString(GetParam().home).replace("$root", root.path());
    EXPECT_EQ(homeFolderProblem(home), GetParam().problem) << home.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, HomeFolderProblemTest, testing::Values(
    problemCase{"",              homeProblem::notSet},
    problemCase{"folder",        homeProblem::relative},
    problemCase{"./x",           homeProblem::relative},
    problemCase{"$root/missing", homeProblem::notFolder},
    problemCase{"$root/file",    homeProblem::notFolder},
    problemCase{"$root/folder",  homeProblem::none},
    problemCase{"$root/link",    homeProblem::none},
    problemCase{"/",             homeProblem::none}));
// clang-format on

// Shows that the user's Trash is below XDG_DATA_HOME when that is an
// absolute path, and below the home's ".local/share" otherwise.
TEST(HomeFolder, UserTrashFollowsXdgDataHome) {
    const savedVariable dataHome("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(userTrashFolder("/h"), "/h/.local/share/Trash");
    qputenv("XDG_DATA_HOME", "/data");
    EXPECT_EQ(userTrashFolder("/h"), "/data/Trash");
    qputenv("XDG_DATA_HOME", "relative");
    EXPECT_EQ(userTrashFolder("/h"), "/h/.local/share/Trash");
}

} // namespace
