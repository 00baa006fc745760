// The account: what the last pass did with each add-on it acted on, for a
// front end to report line by line and in counts.
#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

// What a pass did with one add-on.
enum class addonOutcome {
    installed,      // copied in where nothing of its name was
    replaced,       // copied over the installed item
    replacedFolder, // copied into the place of a folder, which went to the Trash
    kept,           // the installed copy stayed: the policy or the answer kept it
    failed,         // not installed, or not moved to the Trash; reason says why
    trashed,        // uninstall: moved to the Trash
};

// One add-on of an account.
struct accountEntry {
    qint64 index = 0; // in the add-on list
    QString name;
    addonOutcome outcome = addonOutcome::installed;
    // Why it failed, in the window's words ("the copy failed (...)."); empty
    // for every other outcome.
    QString reason;
};

// Which pass an account is of.
enum class passKind { none, install, uninstall };

class passAccount {
public:
    // An empty account of no pass.
    passAccount() = default;
    // An empty account of the pass kind, as the pass starts.
    explicit passAccount(passKind kind) : kind(kind) {}

    // The pass this account is of; none before the first pass.
    passKind kind = passKind::none;
    // In list order, whatever the order in which the pass recorded them.
    std::vector<accountEntry> entries;

    // Adds what was done with the add-on at index (reason only for failed).
    void record(qint64 index, const QString& name, addonOutcome outcome,
                const QString& reason = QString());
    // How many entries have outcome.
    qint64 count(addonOutcome outcome) const;
};
