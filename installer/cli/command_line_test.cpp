// Shows the command line through the real program, run as an administrator
// would run it: no display, a HOME of its own, real files, exit statuses.
#include "command_line_fixture.h"
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Shows --list: the offered add-ons, then the destination folder and what
// is installed there.
TEST_F(CommandLineTest, ListShowsBothFolders) {
    offer("Tool");
    offer("Sub/Deep");
    install("Installed", 0);
    const runResult result = run(withItems({"--list"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              lines({"Installer item folder: " + root.path() + "/Installer Item", "  Sub/Deep",
                     "  Tool", "Destination folder: " + dest, "  Installed"}));
    EXPECT_EQ(result.err, "");
}

struct installCase {
    const char* arguments; // besides --install and --item-folder
    const char* newer;     // what the newer installed copy holds afterwards
    const char* older;
    const char* out; // the lines printed, "|" between them
};

class CommandLineInstallTest : public CommandLineTest,
                               public testing::WithParamInterface<installCase> {};

TEST_P(CommandLineInstallTest, FollowsPolicyAndAnswer) {
    const installCase& c = GetParam();
    offerThree();
    QStringList arguments = withItems({"--install"});
    arguments << QString(c.arguments).split(' ', Qt::SkipEmptyParts);
    const runResult result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, lines(QString(c.out).split('|')));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(dest + "Newer"), c.newer);
    EXPECT_EQ(readFile(dest + "Older"), c.older);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CommandLineInstallTest, testing::Values(
    installCase{"",                       "old Newer", "new Older", "Installed \"Fresh\".|Kept the installed \"Newer\".|Replaced \"Older\".|Installed: 1, replaced: 1, kept: 1, failed: 0."},
    installCase{"--no",                   "old Newer", "new Older", "Installed \"Fresh\".|Kept the installed \"Newer\".|Replaced \"Older\".|Installed: 1, replaced: 1, kept: 1, failed: 0."},
    installCase{"--yes",                  "new Newer", "new Older", "Installed \"Fresh\".|Replaced \"Newer\".|Replaced \"Older\".|Installed: 1, replaced: 2, kept: 0, failed: 0."},
    installCase{"--policy replace",       "new Newer", "new Older", "Installed \"Fresh\".|Replaced \"Newer\".|Replaced \"Older\".|Installed: 1, replaced: 2, kept: 0, failed: 0."},
    installCase{"--policy keep --yes",    "old Newer", "old Older", "Installed \"Fresh\".|Kept the installed \"Newer\".|Kept the installed \"Older\".|Installed: 1, replaced: 0, kept: 2, failed: 0."},
    installCase{"--policy ask --no",      "old Newer", "old Older", "Installed \"Fresh\".|Kept the installed \"Newer\".|Kept the installed \"Older\".|Installed: 1, replaced: 0, kept: 2, failed: 0."},
    installCase{"--policy ask --yes",     "new Newer", "new Older", "Installed \"Fresh\".|Replaced \"Newer\".|Replaced \"Older\".|Installed: 1, replaced: 2, kept: 0, failed: 0."},
    installCase{"--policy keep-newer",    "old Newer", "new Older", "Installed \"Fresh\".|Kept the installed \"Newer\".|Replaced \"Older\".|Installed: 1, replaced: 1, kept: 1, failed: 0."},
    installCase{"--policy ask-newer --yes", "new Newer", "new Older", "Installed \"Fresh\".|Replaced \"Newer\".|Replaced \"Older\".|Installed: 1, replaced: 2, kept: 0, failed: 0."},
    installCase{"--policy keep --policy replace", "new Newer", "new Older", "Installed \"Fresh\".|Replaced \"Newer\".|Replaced \"Older\".|Installed: 1, replaced: 2, kept: 0, failed: 0."},
    installCase{"Older Fresh",            "old Newer", "new Older", "Installed \"Fresh\".|Replaced \"Older\".|Installed: 1, replaced: 1, kept: 0, failed: 0."},
    installCase{"Newer --yes",            "new Newer", "old Older", "Replaced \"Newer\".|Installed: 0, replaced: 1, kept: 0, failed: 0."}));
// clang-format on

// Shows that an add-on that cannot be installed is reported with the
// window's reason and gives status 1, the others installed all the same.
// The failure is real: a file stands where its subfolder would be made.
TEST_F(CommandLineTest, FailedInstallGivesOne) {
    offer("Sub/Tool");
    offer("Tool");
    writeFile(dest + "Sub", "a file, not a folder");
    const runResult result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              lines({"Could not install \"Sub/Tool\": its folder \"Sub\" is not a folder.",
                     "Installed \"Tool\".", "Installed: 1, replaced: 0, kept: 0, failed: 1."}));
    EXPECT_EQ(readFile(dest + "Tool"), "new Tool");
}

// Shows --uninstall: the named add-ons, or all, go to the Trash of HOME.
TEST_F(CommandLineTest, UninstallMovesToTrash) {
    install("A", 0);
    install("Sub/B", 0);
    install("C", 0);
    runResult result = run(withItems({"--uninstall", "Sub/B"}));
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out,
              lines({"Moved \"Sub/B\" to the Trash.", "Moved to the Trash: 1, failed: 0."}));
    EXPECT_EQ(readFile(trash + "B"), "old Sub/B");
    EXPECT_TRUE(QFile::exists(dest + "A"));

    result = run(withItems({"--uninstall"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, lines({"Moved \"A\" to the Trash.", "Moved \"C\" to the Trash.",
                                 "Moved to the Trash: 2, failed: 0."}));
    EXPECT_EQ(folderEntries(dest), QStringList({"Sub"}));
}

// Shows that files the Trash refuses give status 1 with the window's lines.
// The refusal is real: a file stands where the trash folder would be made.
TEST_F(CommandLineTest, RefusedTrashGivesOne) {
    install("A", 0);
    writeFile(home + "/.local/share/Trash", "not a folder");
    const runResult result = run(withItems({"--uninstall"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.startsWith("Could not move \"A\" to the Trash: "))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.endsWith("\nMoved to the Trash: 0, failed: 1.\n"));
    EXPECT_TRUE(QFile::exists(dest + "A"));
}

struct dryRunCase {
    const char* arguments; // besides --item-folder
    const char* out;       // the lines printed, "|" between them
};

class CommandLineDryRunTest : public CommandLineTest,
                              public testing::WithParamInterface<dryRunCase> {};

// Shows that --dry-run prints the plan and changes nothing at all: the whole
// tree of the item folder and HOME is the same before and after.
TEST_P(CommandLineDryRunTest, PrintsPlanChangesNothing) {
    const dryRunCase& c = GetParam();
    offerThree();
    const QStringList before = treeSnapshot(root.path());
    QStringList arguments = withItems({"--dry-run"});
    arguments << QString(c.arguments).split(' ', Qt::SkipEmptyParts);
    const runResult result = run(arguments);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, lines(QString(c.out).split('|')));
    EXPECT_EQ(treeSnapshot(root.path()), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CommandLineDryRunTest, testing::Values(
    dryRunCase{"--install",                    "Would install \"Fresh\" (new).|Would ask before replacing \"Newer\", and keep the installed one (--no).|Would replace \"Older\".|To install: 1, to replace: 1, to keep: 0, to ask: 1."},
    dryRunCase{"--install --policy ask --yes", "Would install \"Fresh\" (new).|Would ask before replacing \"Newer\", and replace it (--yes).|Would ask before replacing \"Older\", and replace it (--yes).|To install: 1, to replace: 0, to keep: 0, to ask: 2."},
    dryRunCase{"--install --policy keep",      "Would install \"Fresh\" (new).|Would keep the installed \"Newer\".|Would keep the installed \"Older\".|To install: 1, to replace: 0, to keep: 2, to ask: 0."},
    dryRunCase{"--install Fresh",              "Would install \"Fresh\" (new).|To install: 1, to replace: 0, to keep: 0, to ask: 0."},
    dryRunCase{"--uninstall",                  "Would move \"Newer\" to the Trash.|Would move \"Older\" to the Trash.|To move to the Trash: 2."},
    dryRunCase{"--uninstall Older",            "Would move \"Older\" to the Trash.|To move to the Trash: 1."}));
// clang-format on

// Shows that a dry run with no destination folder yet makes none.
TEST_F(CommandLineTest, DryRunMakesNoFolder) {
    offer("Tool");
    const runResult result = run(withItems({"--install", "--dry-run"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(QFileInfo::exists(home + "/Library"));
}

struct usageCase {
    const char* arguments; // "|" between them
    const char* message;   // the first line on standard error
};

class CommandLineUsageTest : public CommandLineTest,
                             public testing::WithParamInterface<usageCase> {};

// Shows that a usage error gives status 2, its reason and the pointer to
// --help on standard error, nothing on standard output, and changes nothing.
TEST_P(CommandLineUsageTest, RefusesWithTwo) {
    const usageCase& c = GetParam();
    offerThree();
    const QStringList before = treeSnapshot(root.path());
    const runResult result = run(withItems(QString(c.arguments).split('|')));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, lines({c.message, "Try \"VESKAInstaller --help\"."}));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(treeSnapshot(root.path()), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CommandLineUsageTest, testing::Values(
    usageCase{"--bogus",                     "Unknown option 'bogus'."},
    usageCase{"--list|--install",            "Choose one of --list, --install and --uninstall."},
    usageCase{"--install|--uninstall",       "Choose one of --list, --install and --uninstall."},
    usageCase{"Fresh",                       "Choose one of --list, --install and --uninstall."},
    usageCase{"--dry-run",                   "Choose one of --list, --install and --uninstall."},
    usageCase{"--install|--yes|--no",        "--yes and --no cannot be combined."},
    usageCase{"--uninstall|--yes",           "--policy, --yes and --no go with --install only."},
    usageCase{"--list|--policy|keep",        "--policy, --yes and --no go with --install only."},
    usageCase{"--install|--policy|sometimes", "Unknown policy \"sometimes\": choose replace, keep, ask, keep-newer or ask-newer."},
    usageCase{"--install|--policy|Replace",  "Unknown policy \"Replace\": choose replace, keep, ask, keep-newer or ask-newer."},
    usageCase{"--list|--dry-run",            "--dry-run goes with --install and --uninstall only."},
    usageCase{"--list|Fresh",                "--list takes no add-on names."},
    usageCase{"--install|--policy",          "Missing value after '--policy'."}));
// clang-format on

// Shows the refusals that come after the options are read: an unknown
// add-on name, an item folder that is not one. Status 2, nothing changed.
TEST_F(CommandLineTest, UnknownNameOrFolderGivesTwo) {
    offerThree();
    const QStringList before = treeSnapshot(root.path());
    runResult result = run(withItems({"--install", "Fresh", "fresh"}));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              lines({"There is no add-on \"fresh\" in " + root.path() + "/Installer Item."}));
    result = run(withItems({"--uninstall", "Fresh"}));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, lines({"There is no add-on \"Fresh\" in " + dest + "."}));
    result = run({"--list", "--item-folder", root.path() + "/Missing"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, lines({"The installer item folder \"" + root.path() +
                                 "/Missing\" is not a folder."}));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(treeSnapshot(root.path()), before);
}

struct prefCase {
    const char* what;
    QByteArray pref;     // empty: no "_pref" at all
    const char* message; // "@" for the item folder
};

class CommandLinePrefTest : public CommandLineTest, public testing::WithParamInterface<prefCase> {};

// Shows that an unusable settings file gives status 2 with the window's
// reason, for every command, and nothing is installed or trashed.
TEST_P(CommandLinePrefTest, UnusablePrefGivesTwo) {
    const prefCase& c = GetParam();
    offer("Tool");
    install("Tool", -1);
    QFile::remove(items + "_pref");
    if (!c.pref.isEmpty()) {
        writeFile(items + "_pref", c.pref);
    }
    const QStringList before = treeSnapshot(root.path());
    for (const char* command : {"--install", "--uninstall", "--list"}) {
        const runResult result = run(withItems({command}));
        EXPECT_EQ(result.status, 2) << c.what << " " << command;
        EXPECT_TRUE(result.err.startsWith(lines({QString(c.message).replace('@', items)})))
            << result.err.toStdString();
        if (QString(command) != "--list") {
            EXPECT_EQ(result.out, "") << c.what << " " << command;
        }
    }
    EXPECT_EQ(treeSnapshot(root.path()), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CommandLinePrefTest, testing::Values(
    prefCase{"missing",   QByteArray(),            "The settings file \"_pref\" cannot be used: it cannot be read at @_pref."},
    prefCase{"too short", QByteArray("\x05Host"),  "The settings file \"_pref\" cannot be used: it is shorter than its length bytes say."},
    prefCase{"not UTF-8", QByteArray("\x01H\x02\xff\xfe"), "The settings file \"_pref\" cannot be used: its destination folder is not valid UTF-8."},
    prefCase{"..",        QByteArray("\x01H\x05" "a:..:"), "The settings file \"_pref\" cannot be used: its destination folder holds a \"..\" component."}));
// clang-format on

// Shows that a missing settings file says where it was looked for: in the
// folder of --item-folder alone, or in the three places of the search.
TEST_F(CommandLineTest, MissingPrefSaysWhere) {
    QFile::remove(items + "_pref");
    runResult result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, lines({"The settings file \"_pref\" cannot be used: it cannot be read "
                                 "at " +
                                 items + "_pref."}));

    const QString program = root.path() + "/bin/VESKAInstaller";
    ASSERT_TRUE(QDir().mkpath(root.path() + "/bin/Installer Item"));
    ASSERT_TRUE(QFile::copy(INSTALLER_PROGRAM, program));
    result = run({"--uninstall"}, "C.UTF-8", program);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(
        result.err,
        lines({"The settings file \"_pref\" cannot be used: it cannot be read at any of its "
               "three places.",
               "It was looked for at: " + program + "/Contents/Resources/Installer Item/_pref, " +
                   root.path() + "/bin/Installer Item/_pref, " + root.path() +
                   "/share/VESKAInstaller/Installer Item/_pref"}));
}

// Shows that when the installer item folder itself is in none of its places,
// every command says so with the places, and exits 2 with nothing on
// standard output.
TEST_F(CommandLineTest, MissingItemFolderSaysWhere) {
    const QString program = root.path() + "/bin/VESKAInstaller";
    ASSERT_TRUE(QDir().mkpath(root.path() + "/bin"));
    ASSERT_TRUE(QFile::copy(INSTALLER_PROGRAM, program));
    const QString expected =
        lines({"The installer item folder \"Installer Item\" was not found. It was looked for "
               "at: " +
               program + "/Contents/Resources/Installer Item, " + root.path() +
               "/bin/Installer Item, " + root.path() + "/share/VESKAInstaller/Installer Item"});
    for (const QStringList& arguments :
         {QStringList{"--list"}, QStringList{"--install"}, QStringList{"--install", "--dry-run"},
          QStringList{"--uninstall"}}) {
        const runResult result = run(arguments, "C.UTF-8", program);
        EXPECT_EQ(result.status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.err, expected) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.out, "") << arguments.join(' ').toStdString();
    }
}

struct displayCase {
    const char* what;
    QList<std::pair<QString, QString>> variables; // "@" in a value: the test's folder
    const char* named; // what the line names, "" for the line of no display at all
};

class CommandLineDisplayTest : public CommandLineTest,
                               public testing::WithParamInterface<displayCase> {};

// Shows that started with no argument where no window system can be reached
// (no display named, a display that is not there, a Wayland socket that is
// missing, a platform that needs a display), the program says so in one line
// that names the display and points at --help, and exits 2 instead of
// aborting. Every display named lies inside the test's folder, where none is.
TEST_P(CommandLineDisplayTest, NoReachableDisplayGivesTwo) {
    const displayCase& c = GetParam();
    environmentChanges = {{"XDG_RUNTIME_DIR", root.path()}, {"XDG_SESSION_TYPE", QString()}};
    for (auto [name, value] : c.variables) {
        environmentChanges.insert(name, value.replace('@', root.path()));
    }
    const runResult result = run({});
    EXPECT_EQ(result.status, 2) << result.err.toStdString();
    EXPECT_EQ(result.out, "");
    const QString named = QString(c.named).replace('@', root.path());
    const QString expected =
        named.isEmpty()
            ? "VESKAInstaller cannot open its window: neither DISPLAY nor WAYLAND_DISPLAY names "
              "a display. Its command line needs none: try \"VESKAInstaller --help\".\n"
            : "VESKAInstaller cannot open its window: no display can be reached at " + named +
                  ". Its command line needs none: try \"VESKAInstaller --help\".\n";
    EXPECT_EQ(result.err, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CommandLineDisplayTest, testing::Values(
    displayCase{"none",              {},                                                   ""},
    displayCase{"X server missing",  {{"DISPLAY", "@/no-server:0"}},                       "DISPLAY=@/no-server:0"},
    displayCase{"socket missing",    {{"WAYLAND_DISPLAY", "wayland-missing"}},             "WAYLAND_DISPLAY=wayland-missing"},
    displayCase{"both missing",      {{"DISPLAY", "@/no-server:0"}, {"WAYLAND_DISPLAY", "@/wayland-missing"}},
                                                                                           "DISPLAY=@/no-server:0, WAYLAND_DISPLAY=@/wayland-missing"},
    displayCase{"xcb asked for",     {{"QT_QPA_PLATFORM", "xcb"}},                         "QT_QPA_PLATFORM=xcb"},
    displayCase{"escapes the name",  {{"DISPLAY", "@/x\n\x1b[2J:0"}},                        "DISPLAY=@/x\\n\\e[2J:0"}));
// clang-format on

// Shows --help and --version: status 0, on standard output.
TEST_F(CommandLineTest, HelpAndVersion) {
    runResult result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const char* option : {"--list", "--install", "--uninstall", "--policy <policy>", "--yes",
                               "--no", "--dry-run", "--item-folder <path>", "--help", "--version",
                               "Exit status: 0 when everything was done"}) {
        EXPECT_TRUE(result.out.contains(option)) << option;
    }
    EXPECT_TRUE(result.out.startsWith("Usage: ")) << result.out.toStdString();
    // Help wins over the other options, as it should for a reader in doubt.
    EXPECT_EQ(run({"--install", "--yes", "--no", "-h"}).out, result.out);

    result = run({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "VESKAInstaller 1.0\n");
}

// Shows the messages in Japanese under a Japanese locale, which Qt takes
// from LANG even where the system lacks the locale's data: the program's
// own and Qt's.
TEST_F(CommandLineTest, JapaneseLocaleSpeaksJapanese) {
    offerThree();
    runResult result = run(withItems({"--install"}), "ja_JP.UTF-8");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              lines({"「Fresh」をインストールしました。",
                     "インストール済みの「Newer」を残しました。", "「Older」を置き換えました。",
                     "インストール: 1、置き換え: 1、残したもの: 1、失敗: 0。"}));
    EXPECT_EQ(result.err, "");

    QFile::remove(items + "_pref");
    result = run(withItems({"--uninstall"}), "ja_JP.UTF-8");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "設定ファイル「_pref」を使えません: " + items + "_pref を読み込めません。\n");

    result = run({}, "ja_JP.UTF-8");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              lines({"VESKAInstaller のウィンドウを開けません: DISPLAY も "
                     "WAYLAND_DISPLAY もディスプレイを指していません。コマンドラインなら"
                     "ディスプレイは要りません: 「VESKAInstaller --help」を試してください。"}));

    // Qt's own lines, the usage and the parser's errors, from Qt's translation,
    // which scripts/setup installs (qt6-translations-l10n).
    ASSERT_TRUE(
        QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm"));
    result = run({"--help"}, "ja_JP.UTF-8");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.startsWith("使い方: ")) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains("\nオプション:\n")) << result.out.toStdString();
    result = run({"--bogus"}, "ja_JP.UTF-8");
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.startsWith("'bogus' は未知のオプションです。\n"))
        << result.err.toStdString();
}

// Shows the folder search of an installed program: with no --item-folder
// the add-ons come from beside the program, else from the prefix's share
// folder. The program is copied into a prefix of its own.
TEST_F(CommandLineTest, InstalledProgramFindsShareFolder) {
    const QString prefix = root.path() + "/prefix";
    const QString program = prefix + "/bin/VESKAInstaller";
    ASSERT_TRUE(QDir().mkpath(prefix + "/bin"));
    ASSERT_TRUE(QFile::copy(INSTALLER_PROGRAM, program));
    const QString shared = prefix + "/share/VESKAInstaller/Installer Item";
    writeFile(shared + "/_pref", prefBytes("Host", "Host:Add-ons"));
    writeFile(shared + "/Shared", "shared");

    runResult result = run({"--list"}, "C.UTF-8", program);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, lines({"Installer item folder: " + shared, "  Shared",
                                 "Destination folder: " + dest}));

    writeFile(prefix + "/bin/Installer Item/_pref", prefBytes("Host", "Beside"));
    writeFile(prefix + "/bin/Installer Item/Beside", "beside");
    result = run({"--install"}, "C.UTF-8", program);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(readFile(home + "/Library/Application Support/Beside/Beside"), "beside");
}

// Shows that every name the command line prints, in every command and in its
// messages, has its control characters and backslashes escaped: a name with
// a line feed cannot print a false counts line, nor one with escape bytes
// reach the terminal.
TEST_F(CommandLineTest, NamesAreEscaped) {
    const QString fake = "x\nInstalled: 99, replaced: 0, kept: 0, failed: 0.";
    const QString red = "\x1b[31mred\\";
    offer(fake);
    offer(red);
    const QString fakeShown = "x\\nInstalled: 99, replaced: 0, kept: 0, failed: 0.";
    const QString redShown = "\\e[31mred\\\\";

    runResult result = run(withItems({"--list"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              lines({"Installer item folder: " + root.path() + "/Installer Item", "  " + redShown,
                     "  " + fakeShown, "Destination folder: " + dest}));
    result = run(withItems({"--install", "--dry-run"}));
    EXPECT_EQ(result.out, lines({"Would install \"" + redShown + "\" (new).",
                                 "Would install \"" + fakeShown + "\" (new).",
                                 "To install: 2, to replace: 0, to keep: 0, to ask: 0."}));
    result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              lines({"Installed \"" + redShown + "\".", "Installed \"" + fakeShown + "\".",
                     "Installed: 2, replaced: 0, kept: 0, failed: 0."}));
    EXPECT_EQ(readFile(dest + fake), "new " + fake.toUtf8());
    result = run(withItems({"--uninstall", red}));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, lines({"Moved \"" + redShown + "\" to the Trash.",
                                 "Moved to the Trash: 1, failed: 0."}));
    // The names a user gives come back escaped in the messages too.
    result = run(withItems({"--install", "\x1b]0;title\a"}));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, lines({"There is no add-on \"\\e]0;title\\x07\" in " + root.path() +
                                 "/Installer Item."}));
    result = run(withItems({"--install", "--policy", "a\rb"}));
    EXPECT_EQ(result.err, lines({"Unknown policy \"a\\rb\": choose replace, keep, ask, keep-newer "
                                 "or ask-newer.",
                                 "Try \"VESKAInstaller --help\"."}));
}

struct outputCase {
    const char* what;
    // Makes the descriptor that the program gets as its standard output, in
    // folder; closedOutput for none. Skips the test where it cannot.
    int (*open)(const QString& folder);
    const char* reason;
};

int noOutput(const QString&) {
    return closedOutput;
}

// A pipe whose reader has gone: each write fails with EPIPE.
int readerlessPipe(const QString&) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return keepOutput;
    }
    close(ends[0]);
    return ends[1];
}

// A full device made in the test's folder: each write fails with ENOSPC.
int fullDevice(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder + "/full");
    if (mknod(path.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        return keepOutput;
    }
    return open(path.constData(), O_WRONLY | O_CLOEXEC);
}

class CommandLineOutputTest : public CommandLineTest,
                              public testing::WithParamInterface<outputCase> {};

// Shows that when standard output cannot be written (closed, a pipe with no
// reader, a full device), the command still does its work, says on
// standard error that its output was lost and why, and exits 1.
TEST_P(CommandLineOutputTest, FailedWriteGivesOne) {
    const outputCase& c = GetParam();
    offer("Tool");
    outputDescriptor = c.open(root.path());
    if (outputDescriptor == keepOutput) {
        GTEST_SKIP() << "cannot make the output of " << c.what << " here (mknod needs root)";
    }
    const QString expected = lines({QString("Standard output could not be written: ") + c.reason});
    for (const QStringList& arguments :
         {QStringList{"--list"}, QStringList{"--version"}, QStringList{"--install", "--dry-run"}}) {
        const runResult result = run(withItems(arguments));
        EXPECT_EQ(result.status, 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.err, expected) << arguments.join(' ').toStdString();
    }
    const runResult result = run(withItems({"--install"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, expected);
    EXPECT_EQ(readFile(dest + "Tool"), "new Tool");
    if (outputDescriptor >= 0) {
        close(outputDescriptor);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CommandLineOutputTest, testing::Values(
    outputCase{"closed",            noOutput,       "Bad file descriptor"},
    outputCase{"a readerless pipe", readerlessPipe, "Broken pipe"},
    outputCase{"a full device",     fullDevice,     "No space left on device"}));
// clang-format on

} // namespace
