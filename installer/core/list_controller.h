// The add-on list: names and enable flags, and the one-column table model
// the wizard shows them in, each add-on as a check box titled with its name.
#pragma once
#include "desktop_services.h"
#include <QAbstractTableModel>
#include <QStringList>

class listController : public QAbstractTableModel {
    Q_OBJECT

public:
    // The identifier, and header text, of the one column.
    static constexpr char addonNameColumn[] = "addonName";
    // The role under which data() gives the raw enable flag ("1", "0", ...).
    static constexpr int addonEnblRole = Qt::UserRole + 1;

    // Starts empty; the front end fills it with getInstallerItem once the
    // window is built. services must outlive the list (it gives the bundle path).
    explicit listController(const desktopServices& services, QObject* parent = nullptr);

    // Fills the list from the installer item folder (searched afresh), every
    // add-on ticked; a missing folder gives an empty list.
    void getInstallerItem();
    // Fills the list from folder (the wizard passes destFullPath), every
    // add-on ticked; a missing folder, or an empty path (no destination
    // folder), gives an empty list.
    void getUninstallerItem(const QString& path);
    // Reads the folder of the last fill again: an add-on still there keeps
    // its flag, a new one comes ticked, one gone leaves the list. For a
    // refresh of the list shown (after an uninstall pass, or the place
    // chosen again), where the user's ticks stand; nothing before a fill.
    void reloadAddons();
    // The folder the last fill read; empty before the first.
    QString filledFolder() const { return scannedFolder; }
    // How many files the last fill left out because their paths are not
    // valid UTF-8 or are too long (see scanAddonFolder).
    qint64 getUnlistedCount() const { return unlistedCount; }

    // The accessors of the passes ("Enbl" is the enable flag, see
    // enable_flag.h); indices run from 0 to getAddonCount() - 1, and an
    // index outside gives an empty string or changes nothing.
    qint64 getAddonCount() const;
    QString getAddonName(qint64 index) const;
    QString getAddonEnbl(qint64 index) const;
    // Stores value as the flag of index and tells the views (dataChanged).
    void setAddonEnbl(qint64 index, const QString& value);

    // The table model: one column "addonName"; the name as display text, the
    // flag as check state (ticked for "1" only) and under addonEnblRole.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A click on a check box: the proposed value is ignored and the flag
    // flips, "1" to "0" and anything else to "1". False for any role but
    // Qt::CheckStateRole or an invalid index.
    bool setData(const QModelIndex& index, const QVariant& value,
                 int role = Qt::CheckStateRole) override;

private:
    void fillFrom(const QString& folder, bool keepFlags);

    const desktopServices& services;
    // The add-ons' paths relative to the scanned folder, in the scan's order.
    QStringList addonName;
    // Their enable flags, index for index: "1" ticked, "0" not.
    QStringList addonEnbl;
    qint64 unlistedCount = 0;
    QString scannedFolder;
    bool filled = false;
};
