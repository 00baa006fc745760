// Auxiliary names and the removal of what an interrupted pass left of them.
#include "install_leftovers.h"
#include <QFile>
#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Makes random names and later finds leftovers by the form of the name alone, since no record of
// them is kept. Making and matching share the constants below, so a changed prefix or length would
// leave items under the old form unmatched.
constexpr std::string_view auxiliaryPrefix = ".installing-";
constexpr std::size_t randomLength = 6;
constexpr std::string_view letters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool isLetterOrDigit(char c) {
    return letters.find(c) != std::string_view::npos;
}

} // namespace

bool isAuxiliaryName(std::string_view name) {
    // The length must be exactly 12 + 6 = 18, so ".installing-x", with 13, is no match.
    if (name.size() != auxiliaryPrefix.size() + randomLength ||
        !name.starts_with(auxiliaryPrefix)) {
        return false;
    }
    name.remove_prefix(auxiliaryPrefix.size());
    return std::all_of(name.begin(), name.end(), isLetterOrDigit);
}

std::string auxiliaryName() {
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive, hence the last index, 61.
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string name(auxiliaryPrefix);
    for (std::size_t k = 0; k < randomLength; ++k) {
        name += letters[pick(random)];
    }
    return name;
}

int removeInstallLeftovers(const QString& folder) {
    if (folder.isEmpty()) {
        return 0; // no folder: the working folder is nobody's destination
    }
    std::error_code error;
    fs::recursive_directory_iterator walk(QFile::encodeName(folder).toStdString(),
                                          fs::directory_options::skip_permission_denied, error);
    int stayed = 0;
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (!isAuxiliaryName(walk->path().filename().native())) {
            continue;
        }
        // Without this, the next step would try to enter the folder just removed, and that error
        // would end the walk.
        walk.disable_recursion_pending();
        // Kept apart from error, which the loop tests, so one failed removal does not stop the
        // rest.
        std::error_code removal;
        // remove_all does not follow links, so nothing outside is touched.
        fs::remove_all(walk->path(), removal);
        stayed += removal ? 1 : 0;
    }
    return stayed;
}
