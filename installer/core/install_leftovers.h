// The auxiliary items an install pass makes beside an add-on (its copy until
// it is renamed in, a folder it replaces until it is removed), and their
// removal when a pass was interrupted.
#pragma once
#include <QString>
#include <string>
#include <string_view>

// Whether a file name is an auxiliary one: ".installing-" and six letters
// or digits, as auxiliaryName makes them.
bool isAuxiliaryName(std::string_view name);

// A fresh auxiliary name: ".installing-" and six random letters or digits,
// short, so that it fits beside an add-on of the longest name.
std::string auxiliaryName();

// Removes every item with an auxiliary name below folder, at any depth,
// entering real folders only (a symbolic link is neither entered nor
// followed). The number of such items that stayed; 0 also when folder is
// missing or empty.
int removeInstallLeftovers(const QString& folder);
