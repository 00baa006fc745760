// The options of the command line, read with QCommandLineParser into what
// the command is to do.
#pragma once
#include "replace_policy.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <variant>

// What the command line asks for.
enum class commandKind { list, install, uninstall, help, version };

struct commandRequest {
    commandKind kind = commandKind::help;
    // --policy: the replace policy of the install pass.
    qint64 instKind = askNewer;
    // --yes: the replace question is answered "Replace"; else "Don't Replace".
    bool replaceAnswer = false;
    // --dry-run: print the plan, change nothing.
    bool dryRun = false;
    // --item-folder: the installer item folder in place of the search; empty
    // when not given.
    QString itemFolder;
    // The add-ons to act on, as named; empty for all.
    QStringList names;
};

class commandOptions {
    Q_DECLARE_TR_FUNCTIONS(commandOptions)

public:
    // Declares the options, their texts translated through the translators
    // installed so far.
    commandOptions();

    // The request of arguments (the program's name first), or the one-line
    // reason why they are no valid command.
    std::variant<commandRequest, QString> parse(const QStringList& arguments);
    // The text of --help.
    QString helpText() const;

private:
    QCommandLineParser parser;
    QCommandLineOption listOption;
    QCommandLineOption installOption;
    QCommandLineOption uninstallOption;
    QCommandLineOption policyOption;
    QCommandLineOption yesOption;
    QCommandLineOption noOption;
    QCommandLineOption dryRunOption;
    QCommandLineOption itemFolderOption;
    QCommandLineOption helpOption;
    QCommandLineOption versionOption;
};
