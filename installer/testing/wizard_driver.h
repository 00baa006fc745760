// What the window tests share: an installer item folder of three add-ons in
// a temporary folder, the real window launched over it as the program
// launches it, and the ways a user reaches its controls and sheets. A test
// class derives from it and calls setUpWizard and tearDownWizard from its
// init and cleanup.
#pragma once
#include "app_delegate.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Clicks a radio row on its circle: a row takes clicks on its circle and
// label only, not on the empty rest of its row, where its centre may fall.
void clickRow(QAbstractButton* row);
// Lets queued end handlers and deferred deletions run.
void settle();

class wizardDriver {
protected:
    // Makes the item folder ("_pref", alpha, beta, Sub/gamma and a hidden
    // file) and plain services over it, with HOME's Library and Trash empty.
    void setUpWizard();
    // Closes the window and checks that no window is left.
    void tearDownWizard();
    // Puts in services of the test's own (a seam), pointed at the item folder.
    void useServices(std::unique_ptr<desktopServices> own);

    // The program's start-up, in main's order, the window active.
    void launch();
    // The control of the window named name; the test ends when there is none.
    template <class T> T* control(const char* name) const {
        T* found = delegate->window->findChild<T*>(QString::fromLatin1(name));
        if (!found) {
            qFatal("no control %s", name);
        }
        return found;
    }
    // Clicks the visible, enabled button name (a radio row on its circle).
    void click(const char* name);
    // On page 0: chooses install (0) or uninstall (1).
    void chooseKind(int row);
    void goToPage(int page);
    // The alert sheet shown on the window; null when none is.
    QMessageBox* openSheet() const;
    // Clicks the button buttonName of the open sheet.
    void answerSheet(const char* buttonName);
    // Waits until the pass has neither questions nor copies under way.
    void waitForPassEnd();
    QString destination() const;
    QStringList tickedNames() const;

    std::unique_ptr<QTemporaryDir> root;
    QString itemFolder;
    std::unique_ptr<desktopServices> services;
    std::unique_ptr<VESKAInstallerAppDelegate> delegate;
    std::unique_ptr<QSignalSpy> terminated;
};
