// The texts of the passes' sheets: the replace question of the check phase,
// the end notice of the install pass and the closing notice of the
// uninstall pass, each with what it says of this pass in particular.
#pragma once
#include "alert_sheet.h"
#include "pass_account.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class passSheets {
    Q_DECLARE_TR_FUNCTIONS(passSheets)

public:
    // The replace question for the add-on name, naming the dates of its
    // installed and its offered copy in the locale's short form ("unknown"
    // for a date that could not be read) and which copy is newer at whole
    // seconds (or that both have the same date), and, when folderInPlace,
    // that the folder in its place goes to the Trash. Neither button is
    // pressed by Escape: either answer decides which copy stays.
    static alertSheetTexts replaceQuestion(const QString& name,
                                           const std::optional<QDateTime>& installed,
                                           const std::optional<QDateTime>& offered,
                                           bool folderInPlace = false);
    // The end notice of the install pass: the account's counts, then the
    // first ten of failures (one line each, as the account's failed
    // add-ons), how many more there are, and every add-on of the account in
    // its details.
    static alertSheetTexts endNotice(const passAccount& account, const QStringList& failures);
    // The closing notice of the uninstall pass: how many add-ons went to the
    // Trash, then failures and the details as in endNotice; its title says
    // when some files stayed.
    static alertSheetTexts uninstallNotice(const passAccount& account, const QStringList& failures);

private:
    static void setAccountTexts(alertSheetTexts& texts, const QString& counts,
                                const QStringList& failures, const passAccount& account);
};
