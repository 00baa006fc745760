// The plan: what a pass will do with each ticked add-on. The session makes
// one (planInstall, planUninstall) by walking the add-on list with the
// pass's own decisions and acting on none of them, so that the plan and the
// pass cannot disagree.
#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// What a pass will do with one ticked add-on.
enum class planAction {
    installNew,    // nothing of its name is installed: it is copied in
    replace,       // the installed item is replaced by the add-on
    replaceFolder, // a folder in its place goes to the Trash, the add-on takes the place
    keep,          // the installed copy stays: the check phase unticks the add-on
    ask,           // the replace question decides between replace and keep
    trash,         // uninstall: its file is moved to the Trash
    refuse,        // the pass fails it, for the reason given, and changes nothing of it
};

// One add-on of a plan: its index in the add-on list, its name, the action.
struct planEntry {
    qint64 index = 0;
    QString name;
    planAction action = planAction::installNew;
    // Why the pass fails it, in the account's words; empty but for refuse.
    QString reason = QString();
};

// What putting one add-on's entry into a plan changed (passPlan::put).
enum class planChange { none, added, replaced, removed };

// The entries in list order, one per add-on the pass will act on.
struct passPlan {
    std::vector<planEntry> entries;

    // How many entries have action.
    qint64 count(planAction action) const;
    // Makes entry the entry of the add-on at index, in its place in list
    // order, so that a plan follows one changed add-on without being made
    // anew: it replaces the add-on's entry, is added where the add-on had
    // none, or, when there is no entry, the add-on's entry goes. row is then
    // the place in entries of the add-on's entry (the one it had, when it
    // went; where it would be, when nothing changed).
    planChange put(qint64 index, std::optional<planEntry> entry, qsizetype& row);
};
