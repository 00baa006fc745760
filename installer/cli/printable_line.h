// Lines as the command line prints them: whatever a name holds, it cannot
// break the one line per add-on nor reach the terminal as a command.
#pragma once
#include <QString>

// line with each backslash and each control character (C0, DEL and C1)
// written as an escape: "\\" for the backslash, "\n", "\r", "\t", "\e" for
// escape, and "\xHH" for each UTF-8 byte of any other control character
// (U+009B gives "\xc2\x9b"). Every other character stays as it is. Never fails.
// Example: "Tool\n\x1b[31m" gives "Tool\n\e[31m" with literal backslashes.
QString printableLine(const QString& line);
