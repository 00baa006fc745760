// A label that a long text never widens or heightens: the add-on in hand
// changes many times a second, and a label that followed its text would lay
// the whole page out anew with each one and make it jump.
#pragma once
#include <QLabel>
#include <QString>

// One line, as wide as the layout makes it: a text longer than that is
// shown elided in the middle (the folder and the end of a name say the
// most); the whole text is always its tooltip and its accessible
// description.
class oneLineLabel : public QLabel {
    Q_OBJECT

public:
    explicit oneLineLabel(QWidget* parent = nullptr);

    // Shows text; nothing is done when it is the text shown already.
    void setLine(const QString& text);
    // The text shown, whole.
    QString line() const { return fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLine();

    QString fullText;
};
