// Alert sheets shown as window-modal message boxes on the wizard window.
#pragma once
#include "alert_sheet.h"
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

// A sheet is a QMessageBox named "alertSheet", window-modal on the window:
// the title is its main text, the message its informative text, the
// detailed text behind the box's own "Show Details..." button, and its
// buttons are named "defaultButton", "alternateButton" and "otherButton", so
// that a test can find the box and click the real button. Return presses the
// default button. Escape, like closing the box, presses the button that the
// texts name as escapeButton; on a sheet that names none, or names a button
// it lacks, it does nothing and the sheet waits for a button, so Escape never
// gives a code the sheet does not offer. A sheet without buttons gets an "OK"
// default button, which Escape presses too.
class qtAlertSheetHost : public alertSheetHost {
    Q_DECLARE_TR_FUNCTIONS(qtAlertSheetHost)

public:
    // window must be the wizard window; a sheet begun after it is gone is dropped.
    explicit qtAlertSheetHost(QWidget* window);

    // Shows the sheet and returns at once. didEnd runs from the event loop
    // after the box has closed, with 1, 0 or -1 for the default, alternate or
    // other button; it never runs when the window goes away first.
    void beginAlertSheet(const alertSheetTexts& texts,
                         std::function<void(int returnCode)> didEnd) override;

private:
    QPointer<QWidget> window;
};
