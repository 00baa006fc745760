// The enable flag of an add-on, as the list stores it beside the add-on's
// name: the text "1" when it is ticked (a pass acts on it), "0" when not.
#pragma once
#include <QString>

// What a tick stores, and what every scan starts each add-on with.
inline const QString tickedFlag = QStringLiteral("1");
// What an untick stores.
inline const QString untickedFlag = QStringLiteral("0");

// Whether flag says ticked: "1" only; "0" and any other text do not.
inline bool isTicked(const QString& flag) {
    return flag == tickedFlag;
}
