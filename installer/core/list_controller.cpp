// The add-on list and its table model.
#include "list_controller.h"
#include "addon_scan.h"
#include "enable_flag.h"
#include "installer_item.h"
#include <QHash>

// Holds the names and flags of one scanned folder as two parallel lists and serves them as a
// one-column table. Each fill runs through fillFrom, which swaps both lists inside one model
// reset; later flag changes run through setAddonEnbl, which emits dataChanged. Callers with plain
// indices and views with a QModelIndex reach the same lists, so a box clicked in a view is at once
// the flag getAddonEnbl returns.
listController::listController(const desktopServices& services, QObject* parent)
    : QAbstractTableModel(parent), services(services) {}

void listController::getInstallerItem() {
    fillFrom(locateInstallerItem(services), false);
}

void listController::getUninstallerItem(const QString& path) {
    fillFrom(path, false);
}

void listController::reloadAddons() {
    if (filled) {
        fillFrom(scannedFolder, true);
    }
}

void listController::fillFrom(const QString& folder, bool keepFlags) {
    qint64 unlisted = 0;
    const QStringList names = scanAddonFolder(folder, &unlisted);
    // Stays empty unless keepFlags is set, so a plain fill ticks everything. On a reload, old
    // flags "Gone" 7 and "Old" 0 with a new scan of "Added", "Gone", "Old" give 1, 7, 0.
    QHash<QString, QString> kept;
    if (keepFlags) {
        for (qsizetype index = 0; index < addonName.size(); ++index) {
            kept.insert(addonName[index], addonEnbl[index]);
        }
    }
    QStringList flags;
    flags.reserve(names.size());
    for (const QString& name : names) {
        flags << kept.value(name, tickedFlag);
    }
    // Both lists change between begin and end, so no view asks for a row while names and flags
    // differ in length.
    beginResetModel();
    unlistedCount = unlisted;
    addonName = names;
    addonEnbl = flags;
    // On a reload, folder is a reference to scannedFolder itself, so the path must not be cleared
    // or changed earlier in this method.
    scannedFolder = folder;
    filled = true;
    endResetModel();
}

qint64 listController::getAddonCount() const {
    return addonName.size();
}

QString listController::getAddonName(qint64 index) const {
    if (index < 0 || index >= addonName.size()) {
        return {};
    }
    return addonName[index];
}

QString listController::getAddonEnbl(qint64 index) const {
    if (index < 0 || index >= addonEnbl.size()) {
        return {};
    }
    return addonEnbl[index];
}

void listController::setAddonEnbl(qint64 index, const QString& value) {
    if (index < 0 || index >= addonEnbl.size()) {
        return;
    }
    addonEnbl[index] = value;
    const QModelIndex cell = createIndex(static_cast<int>(index), 0);
    // The check state and the raw flag both come from the stored value, so both roles are named;
    // the display text has not changed.
    emit dataChanged(cell, cell, {Qt::CheckStateRole, addonEnblRole});
}

int listController::rowCount(const QModelIndex& parent) const {
    // A valid parent is one of the rows, and rows of a flat table have no children.
    if (parent.isValid()) {
        return 0;
    }
    return static_cast<int>(addonName.size());
}

int listController::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return 1;
}

QVariant listController::data(const QModelIndex& index, int role) const {
    // Refuses an index of another model or one past the end, so the lookups below need no range
    // check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return addonName[index.row()];
    case Qt::CheckStateRole:
        return isTicked(addonEnbl[index.row()]) ? Qt::Checked : Qt::Unchecked;
    case addonEnblRole:
        return addonEnbl[index.row()];
    default:
        return {};
    }
}

QVariant listController::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromLatin1(addonNameColumn);
}

Qt::ItemFlags listController::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool listController::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The proposed value is not read: the list's own flag decides, the one
    // the passes read, and a click flips it, "1" to "0" and any other to "1".
    Q_UNUSED(value);
    if (role != Qt::CheckStateRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    const qint64 row = index.row();
    setAddonEnbl(row, isTicked(getAddonEnbl(row)) ? untickedFlag : tickedFlag);
    return true;
}
