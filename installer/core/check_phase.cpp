// The check phase of the install pass and its replace question.
#include "check_phase.h"
#include "addon_place.h"
#include "copy_dates.h"
#include "desktop_services.h"
#include "enable_flag.h"
#include "installer_item.h"
#include "list_controller.h"
#include "pass_account.h"
#include "pass_sheets.h"

itemExistsResult itemExists(desktopServices& services, const QString& destFullPath,
                            const QString& name, const QString& source) {
    // The doubled "/" names the same item as destFullPath followed by name.
    const QString destination = destFullPath + QLatin1Char('/') + name;
    if (!services.fileExists(destination)) {
        return itemExistsResult::itemMissing;
    }
    const dateOrder order =
        compareCopyDates(services.creationDate(destination), services.creationDate(source));
    return order == dateOrder::installedNewer ? itemExistsResult::installedNewer
                                              : itemExistsResult::installedAsNewOrOlder;
}

std::optional<planEntry> installCheck(desktopServices& services, const listController& list,
                                      qint64 index, const QString& itemFolder,
                                      const QString& destFullPath, qint64 instKind) {
    if (!isTicked(list.getAddonEnbl(index))) {
        return std::nullopt;
    }
    const QString name = list.getAddonName(index);
    // What the copy would fail on, it fails on in the plan too.
    const QString problem = addonPlaceProblem(destFullPath, name);
    if (!problem.isEmpty()) {
        return planEntry{index, name, planAction::refuse, problem};
    }
    const itemExistsResult exists =
        itemExists(services, destFullPath, name, itemFolder + QLatin1Char('/') + name);
    switch (decideReplace(replacePolicyOf(instKind), exists)) {
    case replaceDecision::untick:
        return planEntry{index, name, planAction::keep};
    case replaceDecision::ask:
        return planEntry{index, name, planAction::ask};
    case replaceDecision::keepTicked:
        break;
    }
    if (exists == itemExistsResult::itemMissing) {
        return planEntry{index, name, planAction::installNew};
    }
    return planEntry{index, name,
                     services.isRealFolder(destFullPath + name) ? planAction::replaceFolder
                                                                : planAction::replace};
}

checkPhase::checkPhase(desktopServices& services, passAccount& account, askFunction ask)
    : services(services), account(account), ask(std::move(ask)) {}

void checkPhase::begin(listController& list, const QString& destFullPath, qint64 instKind,
                       std::function<void()> done) {
    this->list = &list;
    this->destFullPath = destFullPath;
    this->instKind = instKind;
    this->done = std::move(done);
    preCount = 0;
    itemInstallPre();
}

void checkPhase::itemInstallPre() {
    // The continuation may begin the next pass, which sets done anew.
    auto finish = [this] {
        const std::function<void()> next = std::move(done);
        done = nullptr;
        if (next) {
            next();
        }
    };
    if (!services.fileExists(destFullPath)) {
        finish();
        return;
    }
    const QString itemFolder = locateInstallerItem(services);
    for (; preCount < list->getAddonCount(); ++preCount) {
        const std::optional<planEntry> check =
            installCheck(services, *list, preCount, itemFolder, destFullPath, instKind);
        if (!check) {
            continue;
        }
        switch (check->action) {
        case planAction::keep:
            list->setAddonEnbl(preCount, untickedFlag);
            account.record(preCount, check->name, addonOutcome::kept);
            break;
        case planAction::ask:
            // Suspended here; the answer's end handler goes on after this add-on.
            showAlertSheet(preCount);
            return;
        case planAction::installNew:
        case planAction::replace:
        case planAction::replaceFolder:
        case planAction::refuse:
        case planAction::trash:
            // Stays ticked: the copy phase installs or replaces it, or fails
            // it for the same reason as here, in its place in the account
            // (trash is the uninstall pass's and never comes from the check).
            break;
        }
    }
    finish();
}

void checkPhase::showAlertSheet(qint64 index) {
    const QString name = list->getAddonName(index);
    // The same paths as itemExists compares.
    const alertSheetTexts texts = passSheets::replaceQuestion(
        name, services.creationDate(destFullPath + QLatin1Char('/') + name),
        services.creationDate(locateInstallerItem(services) + QLatin1Char('/') + name),
        services.isRealFolder(destFullPath + name));
    ask(texts, [this, index](int returnCode) { runAlertSheetDidEnd(returnCode, index); });
}

void checkPhase::runAlertSheetDidEnd(int returnCode, qint64 contextInfo) {
    if (returnCode == alertDefaultReturn) {
        list->setAddonEnbl(contextInfo, untickedFlag);
        account.record(contextInfo, list->getAddonName(contextInfo), addonOutcome::kept);
    }
    ++preCount;
    itemInstallPre();
}
