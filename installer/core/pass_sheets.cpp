// The texts of the passes' sheets.
#include "pass_sheets.h"
#include "copy_dates.h"
#include "pass_report.h"
#include <QLocale>

namespace {

// The failure lines a sheet's message holds at most, so that its buttons
// stay on the screen however many add-ons failed.
constexpr qsizetype shownFailureLines = 10;

} // namespace

alertSheetTexts passSheets::replaceQuestion(const QString& name,
                                            const std::optional<QDateTime>& installed,
                                            const std::optional<QDateTime>& offered,
                                            bool folderInPlace) {
    const QLocale locale;
    auto dateText = [&locale](const std::optional<QDateTime>& date) {
        return date ? locale.toString(*date, QLocale::ShortFormat) : tr("unknown");
    };
    // The title's words are the same whichever copy is newer; this says which.
    QString newer;
    switch (compareCopyDates(installed, offered)) {
    case dateOrder::installedNewer:
        newer = tr("The installed copy is newer.");
        break;
    case dateOrder::offeredNewer:
        newer = tr("The offered copy is newer.");
        break;
    case dateOrder::sameDate:
        newer = tr("Both copies have the same date.");
        break;
    case dateOrder::unknown:
        newer = tr("Which copy is newer is not known.");
        break;
    }
    QStringList lines = {tr("Add-on: %1").arg(name),
                         tr("Installed copy dated: %1").arg(dateText(installed)),
                         tr("Offered copy dated: %1").arg(dateText(offered)), newer};
    if (folderInPlace) {
        lines << tr("The installed copy is a folder: replacing moves it to the Trash.");
    }
    return alertSheetTexts{.title = tr("Same name new version exists. Replace it?"),
                           .defaultButton = tr("Don't Replace"),
                           .alternateButton = QString(),
                           .otherButton = tr("Replace"),
                           .message = tr("If select replace, old one replace the new one."),
                           // None: either answer decides which copy stays, so it takes a press.
                           .escapeButton = std::nullopt,
                           .informativeText = lines.join(QLatin1Char('\n'))};
}

alertSheetTexts passSheets::endNotice(const passAccount& account, const QStringList& failures) {
    alertSheetTexts texts{.title = tr("Execution Finished."),
                          .defaultButton = tr("OK"),
                          .alternateButton = QString(),
                          .otherButton = QString(),
                          .message = tr("Push Done Button to Terminate This Application."),
                          .escapeButton = alertDefaultReturn};
    setAccountTexts(texts, passReport::accountCounts(account), failures, account);
    return texts;
}

alertSheetTexts passSheets::uninstallNotice(const passAccount& account,
                                            const QStringList& failures) {
    alertSheetTexts texts{.title = failures.isEmpty()
                                       ? tr("Execution Finished.")
                                       : tr("Some files could not be moved to the Trash."),
                          .defaultButton = tr("OK"),
                          .alternateButton = QString(),
                          .otherButton = QString(),
                          .message = tr("Push Done Button to Terminate This Application."),
                          .escapeButton = alertDefaultReturn};
    setAccountTexts(texts,
                    tr("%n add-on(s) were moved to the Trash.", nullptr,
                       static_cast<int>(account.count(addonOutcome::trashed))),
                    failures, account);
    return texts;
}

// Puts counts and then the first failure lines into the texts' informative
// text, a line each, saying how many more failures there are when there are
// more; the details list every add-on of the account.
void passSheets::setAccountTexts(alertSheetTexts& texts, const QString& counts,
                                 const QStringList& failures, const passAccount& account) {
    QStringList lines = {counts};
    lines << failures.mid(0, shownFailureLines);
    if (failures.size() > shownFailureLines) {
        lines << tr("And %n more: see the details.", nullptr,
                    static_cast<int>(failures.size() - shownFailureLines));
    }
    texts.informativeText = lines.join(QLatin1Char('\n'));
    texts.detailedText = passReport::accountLists(account);
}
