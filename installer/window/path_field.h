// The field of the destination folder: a path may be longer than the field
// is wide, and its ends say the most (the home folder, the add-ons' folder).
#pragma once
#include <QLineEdit>
#include <QString>

// A read-only field for one path. Without the focus it shows the path elided
// in the middle to its width; with the focus, to be read or copied, the
// whole path. The whole path is always its tooltip and its accessible
// description.
class pathField : public QLineEdit {
    Q_OBJECT

public:
    explicit pathField(QWidget* parent = nullptr);

    // Shows path (empty for none).
    void setPath(const QString& path);
    // The path shown, whole.
    QString path() const { return fullPath; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showPath();

    QString fullPath;
};
