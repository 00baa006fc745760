// The command line's options and the rules of their combination.
#include "command_options.h"
#include <array>
#include <utility>

namespace {

// The names of --policy, in the order of the option sheet's rows.
const std::array<std::pair<const char*, replacePolicy>, 5> policyNames = {{
    {"replace", replaceAll},
    {"keep", keepAll},
    {"ask", askAll},
    {"keep-newer", keepNewer},
    {"ask-newer", askNewer},
}};

} // namespace

// The translated texts are fetched while the object is built, so a translator has to be installed
// before then for the option descriptions to come out in its language. The fourth part of an
// option, as in "policy" and "path", names its value and makes the option require one.
commandOptions::commandOptions()
    : listOption(QStringLiteral("list"),
                 tr("List the add-ons of the installer item folder and of the destination "
                    "folder.")),
      installOption(QStringLiteral("install"),
                    tr("Install the named add-ons, all of them when none is named.")),
      uninstallOption(QStringLiteral("uninstall"),
                      tr("Move the named add-ons from the destination folder to the Trash, all "
                         "of them when none is named.")),
      policyOption(QStringLiteral("policy"),
                   tr("What --install does with an add-on that is already installed: replace, "
                      "keep, ask, keep-newer or ask-newer (the default: ask only when the "
                      "installed copy is newer)."),
                   QStringLiteral("policy")),
      yesOption(QStringLiteral("yes"), tr("Answer the replace question with \"Replace\".")),
      noOption(QStringLiteral("no"),
               tr("Answer the replace question with \"Don't Replace\" (the default).")),
      dryRunOption(QStringLiteral("dry-run"), tr("Print what would be done and change nothing.")),
      itemFolderOption(QStringLiteral("item-folder"),
                       tr("Take the add-ons and \"_pref\" from this folder instead of searching "
                          "for the installer item folder."),
                       QStringLiteral("path")),
      helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                 tr("Print this help and exit.")),
      versionOption(QStringLiteral("version"), tr("Print the version and exit.")) {
    parser.setApplicationDescription(
        tr("Installs the add-ons of its installer item folder into the destination folder that "
           "\"_pref\" names, or moves installed ones to the Trash. Started without options, it "
           "opens its window."));
    // An option has to be in this list to be recognised; parse() then asks for it through the same
    // member. The help shows the options in this order.
    parser.addOptions({listOption, installOption, uninstallOption, policyOption, yesOption,
                       noOption, dryRunOption, itemFolderOption, helpOption, versionOption});
    // This feeds the help text only. Qt does not check the names given against it, so parse() has
    // to refuse names after --list itself.
    parser.addPositionalArgument(
        QStringLiteral("name"),
        tr("An add-on to act on, as --list shows it; all when none is named."),
        QStringLiteral("[name...]"));
}

// Gives the request, or the translated reason for refusing it. The first broken rule decides the
// message, so the order of the checks matters. Qt skips the first argument as the program's name,
// so the list must start with it.
std::variant<commandRequest, QString> commandOptions::parse(const QStringList& arguments) {
    if (!parser.parse(arguments)) {
        return parser.errorText();
    }
    commandRequest request;
    // Checked before the rules of combination, so "--install --yes --no -h" still gives help. An
    // unknown option or a missing value has already been refused above, even beside --help.
    if (parser.isSet(helpOption)) {
        request.kind = commandKind::help;
        return request;
    }
    if (parser.isSet(versionOption)) {
        request.kind = commandKind::version;
        return request;
    }

    // Counts different commands, not repeats: "--list --list" gives 1 and passes, "--list
    // --install" gives 2, and "--dry-run" or a name alone gives 0.
    const int kinds = int(parser.isSet(listOption)) + int(parser.isSet(installOption)) +
                      int(parser.isSet(uninstallOption));
    if (kinds != 1) {
        return tr("Choose one of --list, --install and --uninstall.");
    }
    request.kind = parser.isSet(listOption)      ? commandKind::list
                   : parser.isSet(installOption) ? commandKind::install
                                                 : commandKind::uninstall;

    const bool answers = parser.isSet(yesOption) || parser.isSet(noOption);
    // Comes before the check of --yes against --no, so "--uninstall --yes --no" is told that they
    // go with --install only.
    if (request.kind != commandKind::install && (parser.isSet(policyOption) || answers)) {
        return tr("--policy, --yes and --no go with --install only.");
    }
    if (parser.isSet(yesOption) && parser.isSet(noOption)) {
        return tr("--yes and --no cannot be combined.");
    }
    if (request.kind == commandKind::list && parser.isSet(dryRunOption)) {
        return tr("--dry-run goes with --install and --uninstall only.");
    }
    request.names = parser.positionalArguments();
    if (request.kind == commandKind::list && !request.names.isEmpty()) {
        return tr("--list takes no add-on names.");
    }

    // Without --policy, instKind keeps the value a new commandRequest has.
    if (parser.isSet(policyOption)) {
        // The last --policy given counts, as for any repeated option.
        const QString name = parser.values(policyOption).constLast();
        bool known = false;
        for (const auto& [policyName, policy] : policyNames) {
            // The match is exact and case-sensitive, so "Replace" is unknown.
            if (name == QLatin1String(policyName)) {
                request.instKind = policy;
                known = true;
            }
        }
        if (!known) {
            return tr("Unknown policy \"%1\": choose replace, keep, ask, keep-newer or "
                      "ask-newer.")
                .arg(name);
        }
    }
    // False for --no and for neither, which makes --no the spelled-out default. It is accepted
    // beside any policy, even one that asks nothing, such as "--policy keep --yes".
    request.replaceAnswer = parser.isSet(yesOption);
    request.dryRun = parser.isSet(dryRunOption);
    if (parser.isSet(itemFolderOption)) {
        request.itemFolder = parser.values(itemFolderOption).constLast();
        // "--item-folder=" parses without error but yields an empty path, so it is caught here.
        if (request.itemFolder.isEmpty()) {
            return tr("--item-folder needs a folder.");
        }
    }
    return request;
}

QString commandOptions::helpText() const {
    // Qt builds the usage, options and arguments; the exit statuses are added here and must be
    // kept in step with what the program returns.
    return parser.helpText() + QLatin1Char('\n') +
           tr("Exit status: 0 when everything was done, 1 when some add-ons failed or the "
              "output could not be written, 2 for a usage error, an unusable settings file or, "
              "started without options, no display.") +
           QLatin1Char('\n');
}
