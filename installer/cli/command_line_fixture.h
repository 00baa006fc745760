// The command line's tests' hold on the real program: a temporary folder
// with an installer item folder and a HOME of its own, the runs of the
// program in it with no display, and their output. For GoogleTest only.
#pragma once
#include "test_support.h"
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

inline const QDateTime sourceDate = QDateTime(QDate(2024, 2, 3), QTime(8, 0), Qt::UTC);

// The standard output of a run: the pipe the test reads, or none at all.
constexpr int keepOutput = -2;
constexpr int closedOutput = -1;

struct runResult {
    int status = -1;
    QString out;
    QString err;
};

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(home));
        writeFile(items + "_pref", prefBytes("Host", "Host:Add-ons"));
    }

    void offer(const QString& name) {
        writeFile(items + name, "new " + name.toUtf8());
        setFileDate(items + name, sourceDate);
    }
    void install(const QString& name, int days) {
        writeFile(dest + name, "old " + name.toUtf8());
        setFileDate(dest + name, sourceDate.addDays(days));
    }
    // Fresh is new, Newer is installed with a later date, Older with an earlier one.
    void offerThree() {
        for (const char* name : {"Fresh", "Newer", "Older"}) {
            offer(name);
        }
        install("Newer", 1);
        install("Older", -1);
    }

    // The environment of a run: no display or Qt platform, HOME at home, the
    // locale lang, then the changes of environmentChanges (a null value
    // removes the variable).
    QProcessEnvironment environment(const QString& lang = "C.UTF-8") const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES",
              "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            environment.remove(name);
        }
        environment.insert("HOME", home);
        environment.insert("LANG", lang);
        for (auto change = environmentChanges.begin(); change != environmentChanges.end();
             ++change) {
            if (change.value().isNull()) {
                environment.remove(change.key());
            } else {
                environment.insert(change.key(), change.value());
            }
        }
        return environment;
    }
    // Runs program with arguments in environment(lang) to its end.
    runResult run(const QStringList& arguments, const QString& lang = "C.UTF-8",
                  const QString& program = INSTALLER_PROGRAM) const {
        QProcess process;
        process.setProcessEnvironment(environment(lang));
        if (outputDescriptor != keepOutput) {
            // In the child, after QProcess has set up its pipes.
            process.setChildProcessModifier([descriptor = outputDescriptor] {
                if (descriptor == closedOutput) {
                    close(STDOUT_FILENO);
                } else {
                    dup2(descriptor, STDOUT_FILENO);
                }
            });
        }
        process.start(program, arguments);
        runResult result;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "did not end normally: " << arguments.join(' ').toStdString();
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.status = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    // The arguments after --item-folder and the item folder.
    QStringList withItems(const QStringList& arguments) const {
        return QStringList({"--item-folder", items}) + arguments;
    }

    QTemporaryDir root{testHome() + "/cli-XXXXXX"};
    const QString home = root.path() + "/home";
    const QString items = root.path() + "/Installer Item/";
    const QString dest = home + "/Library/Application Support/Host/Add-ons/";
    const QString trash = home + "/.local/share/Trash/files/";
    QMap<QString, QString> environmentChanges;
    // What run gives the program as its standard output: keepOutput,
    // closedOutput, or this descriptor.
    int outputDescriptor = keepOutput;
};

inline QString lines(const QStringList& text) {
    return text.join('\n') + '\n';
}
