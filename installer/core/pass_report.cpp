// The words of plans and accounts.
#include "pass_report.h"
#include <QStringList>
#include <array>

// Turns plans and accounts into translated text: phrases, count lines and a grouped list. The
// count lines take their numbers from the count methods of the plan or the account, and
// withSentence adds a second sentence only when there is one. The wording for a failed add-on is
// in failureLine, which both failureLines and accountLists call, so that they read alike. No state
// is kept between calls: each text is built anew from its arguments.
QString passReport::actionName(planAction action, const QString& reason) {
    switch (action) {
    case planAction::installNew:
        return tr("Install (new)");
    case planAction::replace:
        return tr("Replace");
    case planAction::replaceFolder:
        return tr("Replace; the folder goes to the Trash");
    case planAction::refuse:
        return tr("Fails: %1").arg(reason);
    case planAction::keep:
        return tr("Keep");
    case planAction::ask:
        return tr("Ask");
    case planAction::trash:
        return tr("Move to the Trash");
    }
    // Reached only with a value outside the enumeration; with no default case, a compiler can warn
    // about an action that has no phrase.
    return {};
}

namespace {

// counts, then more when there is more to say, in the way the language
// puts two sentences side by side.
QString withSentence(const QString& counts, const QString& more) {
    if (more.isEmpty()) {
        return counts;
    }
    // The context is spelled out because this function is outside the class and has no tr of its
    // own. One arg call fills both places at once, so a "%2" within counts would stay as it is.
    return QCoreApplication::translate("passReport", "%1 %2",
                                       "a line of counts, then one more "
                                       "sentence")
        .arg(counts, more);
}

} // namespace

QString passReport::planCounts(const passPlan& plan, passKind kind) {
    const qint64 refused = plan.count(planAction::refuse);
    const QString failing =
        refused == 0 ? QString() : tr("%n will fail.", nullptr, static_cast<int>(refused));
    if (kind == passKind::uninstall) {
        return withSentence(tr("To move to the Trash: %1.").arg(plan.count(planAction::trash)),
                            failing);
    }
    // Both kinds of replacement share one number: one replace and two replaceFolder entries read
    // "to replace: 3".
    return withSentence(
        tr("To install: %1, to replace: %2, to keep: %3, to ask: %4.")
            .arg(plan.count(planAction::installNew))
            .arg(plan.count(planAction::replace) + plan.count(planAction::replaceFolder))
            .arg(plan.count(planAction::keep))
            .arg(plan.count(planAction::ask)),
        failing);
}

QString passReport::accountCounts(const passAccount& account) {
    if (account.kind == passKind::uninstall) {
        return tr("Moved to the Trash: %1, failed: %2.")
            .arg(account.count(addonOutcome::trashed))
            .arg(account.count(addonOutcome::failed));
    }
    // These folders are counted in "replaced" and again in the second sentence: two replaced and
    // one replacedFolder give "replaced: 3" and one folder moved.
    const qint64 folders = account.count(addonOutcome::replacedFolder);
    return withSentence(tr("Installed: %1, replaced: %2, kept: %3, failed: %4.")
                            .arg(account.count(addonOutcome::installed))
                            .arg(account.count(addonOutcome::replaced) + folders)
                            .arg(account.count(addonOutcome::kept))
                            .arg(account.count(addonOutcome::failed)),
                        folders == 0 ? QString()
                                     : tr("%n folder(s) in the way were moved to the Trash.",
                                          nullptr, static_cast<int>(folders)));
}

QString passReport::failureLine(passKind kind, const QString& name, const QString& reason) {
    if (kind == passKind::uninstall) {
        // Name and reason go in by a single arg call: chained calls would put the reason into a
        // name that contains "%2".
        return tr("Could not move \"%1\" to the Trash: %2").arg(name, reason);
    }
    return tr("Could not install \"%1\": %2").arg(name, reason);
}

QStringList passReport::failureLines(const passAccount& account) {
    QStringList lines;
    for (const accountEntry& entry : account.entries) {
        if (entry.outcome == addonOutcome::failed) {
            lines << failureLine(account.kind, entry.name, entry.reason);
        }
    }
    return lines;
}

QString passReport::accountLists(const passAccount& account) {
    // The order of this array is the order of the groups in the text.
    const std::array<std::pair<addonOutcome, QString>, 6> groups = {{
        {addonOutcome::installed, tr("Installed:")},
        {addonOutcome::replaced, tr("Replaced:")},
        {addonOutcome::replacedFolder, tr("Replaced, the folder in the way moved to the Trash:")},
        {addonOutcome::kept, tr("Kept:")},
        {addonOutcome::trashed, tr("Moved to the Trash:")},
        {addonOutcome::failed, tr("Failed:")},
    }};
    QStringList lines;
    for (const auto& [outcome, heading] : groups) {
        // An outcome without entries gets no heading either.
        if (account.count(outcome) == 0) {
            continue;
        }
        lines << heading;
        // The account is walked once per group, which keeps its own order within each group.
        for (const accountEntry& entry : account.entries) {
            if (entry.outcome != outcome) {
                continue;
            }
            // "  Tool", or for a failure "  Could not install "Tool": ..."
            lines << QStringLiteral("  ") +
                         (outcome == addonOutcome::failed
                              ? failureLine(account.kind, entry.name, entry.reason)
                              : entry.name);
        }
    }
    // Joining leaves no line break at the end, and no lines give an empty string.
    return lines.join(QLatin1Char('\n'));
}

QString passReport::unlistedLine(qint64 count) {
    if (count == 0) {
        return {};
    }
    return tr("%n file(s) could not be listed: their names are not valid UTF-8 or are too long.",
              nullptr, static_cast<int>(count));
}
