// Alert sheets as the installer's logic asks for them; the wizard window shows them.
#pragma once
#include <QString>
#include <functional>
#include <optional>

// The return codes that an alert sheet's end handler receives.
enum alertReturnCode : int {
    alertDefaultReturn = 1,
    alertAlternateReturn = 0,
    alertOtherReturn = -1
};

// The texts of one alert sheet, already localized; an empty button text means
// that button is absent.
struct alertSheetTexts {
    QString title;
    QString defaultButton;
    QString alternateButton;
    QString otherButton;
    QString message;
    // The button that Escape and closing the sheet press, by its return code;
    // none (or a button the sheet lacks) leaves the sheet waiting for a button.
    std::optional<alertReturnCode> escapeButton;
    // What the sheet says of this case in particular (which add-on, what
    // was done), shown below the message; empty for none.
    QString informativeText = QString();
    // A long text the sheet holds back until asked, scrollable (every line
    // of a long list of failures); empty for none.
    QString detailedText = QString();
};

// Shows alert sheets on the wizard window. beginAlertSheet returns at once;
// didEnd runs later, from the event loop, with the code of the button pressed.
class alertSheetHost {
public:
    virtual ~alertSheetHost() = default;
    virtual void beginAlertSheet(const alertSheetTexts& texts,
                                 std::function<void(int returnCode)> didEnd) = 0;
};
