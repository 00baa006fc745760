// The words in which the front ends report a plan and an account, so that
// the window and the command line say the same things in the same terms.
#pragma once
#include "pass_account.h"
#include "pass_plan.h"
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class passReport {
    Q_DECLARE_TR_FUNCTIONS(passReport)

public:
    // What the pass will do with one add-on, as a short phrase: "Install
    // (new)", "Replace", "Replace; the folder goes to the Trash", "Keep",
    // "Ask", "Move to the Trash", or for refuse "Fails: " and reason.
    static QString actionName(planAction action, const QString& reason = QString());
    // The plan's counts in one line: to install, to replace (folders
    // included), to keep, to ask; for uninstall, to move to the Trash; then,
    // when there are any, how many the pass will fail.
    static QString planCounts(const passPlan& plan, passKind kind);
    // The account's counts in one line: installed, replaced (folders
    // included), kept, failed, then how many folders went to the Trash when
    // any did; for uninstall, moved to the Trash and failed.
    static QString accountCounts(const passAccount& account);
    // The line that names one add-on the pass of kind could not act on, and
    // why: Could not install "Sub/Tool": the copy failed (...).
    static QString failureLine(passKind kind, const QString& name, const QString& reason);
    // The failureLine of every add-on the account's pass could not act on,
    // in list order; empty when none failed.
    static QStringList failureLines(const passAccount& account);
    // Every add-on of the account under the heading of its outcome, the
    // outcomes in the order installed, replaced, replaced with the folder in
    // the Trash, kept, moved to the Trash, failed (by failureLine), each
    // add-on on a line of its own; empty for an empty account.
    static QString accountLists(const passAccount& account);
    // The line that says how many files a list could not hold (their names
    // are not UTF-8, or their paths too long); empty for none.
    static QString unlistedLine(qint64 count);
};
