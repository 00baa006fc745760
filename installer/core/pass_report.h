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
    // (new)", "Replace", "Keep", "Ask", "Move to the Trash".
    static QString actionName(planAction action);
    // The plan's counts in one line: to install, to replace, to keep, to ask;
    // for uninstall, to move to the Trash.
    static QString planCounts(const passPlan& plan, passKind kind);
    // The account's counts in one line: installed, replaced, kept, failed;
    // for uninstall, moved to the Trash and failed.
    static QString accountCounts(const passAccount& account);
    // The line that names one add-on the pass of kind could not act on, and
    // why: Could not install "Sub/Tool": the copy failed (...).
    static QString failureLine(passKind kind, const QString& name, const QString& reason);
    // The failureLine of every add-on the account's pass could not act on,
    // in list order; empty when none failed.
    static QStringList failureLines(const passAccount& account);
    // Every add-on of the account under the heading of its outcome, the
    // outcomes in the order installed, replaced, kept, moved to the Trash,
    // failed (by failureLine), each add-on on a line of its own; empty for
    // an empty account.
    static QString accountLists(const passAccount& account);
};
