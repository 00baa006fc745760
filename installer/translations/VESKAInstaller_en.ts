<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>VESKAInstallerAppDelegate</name>
    <message numerus="yes">
        <source>%v of %n add-on(s)</source>
        <translation>
            <numerusform>%v of %n add-on</numerusform>
            <numerusform>%v of %n add-ons</numerusform>
        </translation>
    </message>
    <message>
        <source>Moving &quot;%1&quot; to the Trash…</source>
        <translation>Moving &quot;%1&quot; to the Trash…</translation>
    </message>
    <message>
        <source>Copying &quot;%1&quot;…</source>
        <translation>Copying &quot;%1&quot;…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Nothing can be started, as there is no destination folder. %1</source>
        <translation>Nothing can be started, as there is no destination folder. %1</translation>
    </message>
    <message>
        <source>If it may, please push &quot;next&quot; button.</source>
        <translation>When you are ready, press &quot;Next&quot;.</translation>
    </message>
    <message>
        <source>Verify that the necessary item is checked.</source>
        <translation>Check that each add-on you want is ticked.</translation>
    </message>
    <message>
        <source>Installation does not start yet, if pushing the button.</source>
        <translation>Pressing it does not start the installation yet.</translation>
    </message>
    <message>
        <source>Uninstallation does not start yet, if pushing the button.</source>
        <translation>Pressing it does not start the uninstallation yet.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>When the &quot;Install&quot; button is pushed, installation starts.</source>
        <translation>The installation starts when you press &quot;Install&quot;.</translation>
    </message>
    <message>
        <source>To discontinue installation, push &quot;Done&quot; button under the left.</source>
        <translation>To leave without installing, press &quot;Done&quot; at the bottom left.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>When the &quot;Uninstall&quot; button is pushed, uninstallation starts.</source>
        <translation>The uninstallation starts when you press &quot;Uninstall&quot;.</translation>
    </message>
    <message>
        <source>To discontinue uninstallation, push &quot;Done&quot; button under the left.</source>
        <translation>To leave without uninstalling, press &quot;Done&quot; at the bottom left.</translation>
    </message>
    <message>
        <source>Application did not finish. really quit?</source>
        <translation>The installer has not finished. Do you really want to quit?</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>If select quit, Application will finish.</source>
        <translation>If you choose Quit, the installer closes.</translation>
    </message>
</context>
<context>
    <name>commandLine</name>
    <message>
        <source>The installer item folder &quot;%1&quot; is not a folder.</source>
        <translation>The installer item folder &quot;%1&quot; is not a folder.</translation>
    </message>
    <message>
        <source>The installer item folder &quot;Installer Item&quot; was not found. It was looked for at: %1</source>
        <translation>The installer item folder &quot;Installer Item&quot; was not found. It was looked for at: %1</translation>
    </message>
    <message>
        <source>It was looked for at: %1</source>
        <translation>It was looked for at: %1</translation>
    </message>
    <message>
        <source>Installer item folder: %1</source>
        <translation>Installer item folder: %1</translation>
    </message>
    <message>
        <source>Destination folder: %1</source>
        <translation>Destination folder: %1</translation>
    </message>
    <message>
        <source>There is no add-on &quot;%1&quot; in %2.</source>
        <translation>There is no add-on &quot;%1&quot; in %2.</translation>
    </message>
    <message>
        <source>Would install &quot;%1&quot; (new).</source>
        <translation>Would install &quot;%1&quot; (new).</translation>
    </message>
    <message>
        <source>Would replace &quot;%1&quot;.</source>
        <translation>Would replace &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Would keep the installed &quot;%1&quot;.</source>
        <translation>Would keep the installed &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Would ask before replacing &quot;%1&quot;, and replace it (--yes).</source>
        <translation>Would ask before replacing &quot;%1&quot;, and replace it (--yes).</translation>
    </message>
    <message>
        <source>Would ask before replacing &quot;%1&quot;, and keep the installed one (--no).</source>
        <translation>Would ask before replacing &quot;%1&quot;, and keep the installed one (--no).</translation>
    </message>
    <message>
        <source>Would move &quot;%1&quot; to the Trash.</source>
        <translation>Would move &quot;%1&quot; to the Trash.</translation>
    </message>
    <message>
        <source>Installed &quot;%1&quot;.</source>
        <translation>Installed &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Replaced &quot;%1&quot;.</source>
        <translation>Replaced &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Kept the installed &quot;%1&quot;.</source>
        <translation>Kept the installed &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Moved &quot;%1&quot; to the Trash.</source>
        <translation>Moved &quot;%1&quot; to the Trash.</translation>
    </message>
    <message>
        <source>Try &quot;VESKAInstaller --help&quot;.</source>
        <translation>Try &quot;VESKAInstaller --help&quot;.</translation>
    </message>
    <message>
        <source>Standard output could not be written: %1</source>
        <translation>Standard output could not be written: %1</translation>
    </message>
    <message>
        <source>Would replace the folder &quot;%1&quot;, moving it to the Trash.</source>
        <translation>Would replace the folder &quot;%1&quot;, moving it to the Trash.</translation>
    </message>
    <message>
        <source>Would not move &quot;%1&quot; to the Trash: %2</source>
        <translation>Would not move &quot;%1&quot; to the Trash: %2</translation>
    </message>
    <message>
        <source>Would not install &quot;%1&quot;: %2</source>
        <translation>Would not install &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Replaced the folder &quot;%1&quot;; it was moved to the Trash.</source>
        <translation>Replaced the folder &quot;%1&quot;; it was moved to the Trash.</translation>
    </message>
</context>
<context>
    <name>commandOptions</name>
    <message>
        <source>List the add-ons of the installer item folder and of the destination folder.</source>
        <translation>List the add-ons of the installer item folder and of the destination folder.</translation>
    </message>
    <message>
        <source>Install the named add-ons, all of them when none is named.</source>
        <translation>Install the named add-ons, all of them when none is named.</translation>
    </message>
    <message>
        <source>Move the named add-ons from the destination folder to the Trash, all of them when none is named.</source>
        <translation>Move the named add-ons from the destination folder to the Trash, all of them when none is named.</translation>
    </message>
    <message>
        <source>What --install does with an add-on that is already installed: replace, keep, ask, keep-newer or ask-newer (the default: ask only when the installed copy is newer).</source>
        <translation>What --install does with an add-on that is already installed: replace, keep, ask, keep-newer or ask-newer (the default: ask only when the installed copy is newer).</translation>
    </message>
    <message>
        <source>Answer the replace question with &quot;Replace&quot;.</source>
        <translation>Answer the replace question with &quot;Replace&quot;.</translation>
    </message>
    <message>
        <source>Answer the replace question with &quot;Don&apos;t Replace&quot; (the default).</source>
        <translation>Answer the replace question with &quot;Don&apos;t Replace&quot; (the default).</translation>
    </message>
    <message>
        <source>Print what would be done and change nothing.</source>
        <translation>Print what would be done and change nothing.</translation>
    </message>
    <message>
        <source>Take the add-ons and &quot;_pref&quot; from this folder instead of searching for the installer item folder.</source>
        <translation>Take the add-ons and &quot;_pref&quot; from this folder instead of searching for the installer item folder.</translation>
    </message>
    <message>
        <source>Print this help and exit.</source>
        <translation>Print this help and exit.</translation>
    </message>
    <message>
        <source>Print the version and exit.</source>
        <translation>Print the version and exit.</translation>
    </message>
    <message>
        <source>Installs the add-ons of its installer item folder into the destination folder that &quot;_pref&quot; names, or moves installed ones to the Trash. Started without options, it opens its window.</source>
        <translation>Installs the add-ons of its installer item folder into the destination folder that &quot;_pref&quot; names, or moves installed ones to the Trash. Started without options, it opens its window.</translation>
    </message>
    <message>
        <source>An add-on to act on, as --list shows it; all when none is named.</source>
        <translation>An add-on to act on, as --list shows it; all when none is named.</translation>
    </message>
    <message>
        <source>Choose one of --list, --install and --uninstall.</source>
        <translation>Choose one of --list, --install and --uninstall.</translation>
    </message>
    <message>
        <source>--policy, --yes and --no go with --install only.</source>
        <translation>--policy, --yes and --no go with --install only.</translation>
    </message>
    <message>
        <source>--yes and --no cannot be combined.</source>
        <translation>--yes and --no cannot be combined.</translation>
    </message>
    <message>
        <source>--dry-run goes with --install and --uninstall only.</source>
        <translation>--dry-run goes with --install and --uninstall only.</translation>
    </message>
    <message>
        <source>--list takes no add-on names.</source>
        <translation>--list takes no add-on names.</translation>
    </message>
    <message>
        <source>Unknown policy &quot;%1&quot;: choose replace, keep, ask, keep-newer or ask-newer.</source>
        <translation>Unknown policy &quot;%1&quot;: choose replace, keep, ask, keep-newer or ask-newer.</translation>
    </message>
    <message>
        <source>--item-folder needs a folder.</source>
        <translation>--item-folder needs a folder.</translation>
    </message>
    <message>
        <source>Exit status: 0 when everything was done, 1 when some add-ons failed or the output could not be written, 2 for a usage error, an unusable settings file or, started without options, no display.</source>
        <translation>Exit status: 0 when everything was done, 1 when some add-ons failed or the output could not be written, 2 for a usage error, an unusable settings file or, started without options, no display.</translation>
    </message>
</context>
<context>
    <name>desktopServices</name>
    <message>
        <source>a folder is in the way</source>
        <translation>a folder is in the way</translation>
    </message>
    <message>
        <source>the Trash refused it</source>
        <translation>the Trash refused it</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
</context>
<context>
    <name>displayCheck</name>
    <message>
        <source>VESKAInstaller cannot open its window: neither DISPLAY nor WAYLAND_DISPLAY names a display. Its command line needs none: try &quot;VESKAInstaller --help&quot;.</source>
        <translation>VESKAInstaller cannot open its window: neither DISPLAY nor WAYLAND_DISPLAY names a display. Its command line needs none: try &quot;VESKAInstaller --help&quot;.</translation>
    </message>
    <message>
        <source>VESKAInstaller cannot open its window: no display can be reached at %1. Its command line needs none: try &quot;VESKAInstaller --help&quot;.</source>
        <translation>VESKAInstaller cannot open its window: no display can be reached at %1. Its command line needs none: try &quot;VESKAInstaller --help&quot;.</translation>
    </message>
</context>
<context>
    <name>fileDeleteAndCopy</name>
    <message>
        <source>the copy failed (%1).</source>
        <translation>the copy failed (%1).</translation>
    </message>
    <message>
        <source>there is no destination folder.</source>
        <translation>there is no destination folder.</translation>
    </message>
    <message>
        <source>its folder &quot;%1&quot; is a symbolic link.</source>
        <translation>its folder &quot;%1&quot; is a symbolic link.</translation>
    </message>
    <message>
        <source>its folder could not be created.</source>
        <translation>its folder could not be created.</translation>
    </message>
    <message>
        <source>it changed while it was copied.</source>
        <translation>it changed while it was copied.</translation>
    </message>
    <message>
        <source>the folder in its place could not be moved to the Trash (%1).</source>
        <translation>the folder in its place could not be moved to the Trash (%1).</translation>
    </message>
    <message>
        <source>its path in the destination folder is longer than the system allows.</source>
        <translation>its path in the destination folder is longer than the system allows.</translation>
    </message>
    <message>
        <source>a Trash folder is in its place.</source>
        <translation>a Trash folder is in its place.</translation>
    </message>
    <message>
        <source>its folder &quot;%1&quot; is not a folder.</source>
        <translation>its folder &quot;%1&quot; is not a folder.</translation>
    </message>
    <message>
        <source>its folder &quot;%1&quot; is a Trash folder.</source>
        <translation>its folder &quot;%1&quot; is a Trash folder.</translation>
    </message>
</context>
<context>
    <name>installerSession</name>
    <message>
        <source>it cannot be read at %1.</source>
        <translation>it cannot be read at %1.</translation>
    </message>
    <message>
        <source>it cannot be read at any of its three places.</source>
        <translation>it cannot be read at any of its three places.</translation>
    </message>
    <message>
        <source>it is not a regular file.</source>
        <translation>it is not a regular file.</translation>
    </message>
    <message>
        <source>it is larger than 64 KiB.</source>
        <translation>it is larger than 64 KiB.</translation>
    </message>
    <message>
        <source>it is shorter than its length bytes say.</source>
        <translation>it is shorter than its length bytes say.</translation>
    </message>
    <message>
        <source>its destination folder is not valid UTF-8.</source>
        <translation>its destination folder is not valid UTF-8.</translation>
    </message>
    <message>
        <source>its destination folder holds a NUL character.</source>
        <translation>its destination folder holds a NUL character.</translation>
    </message>
    <message>
        <source>its destination folder holds a &quot;..&quot; component.</source>
        <translation>its destination folder holds a &quot;..&quot; component.</translation>
    </message>
    <message>
        <source>its destination folder names no folder below &quot;Application Support&quot;.</source>
        <translation>its destination folder names no folder below &quot;Application Support&quot;.</translation>
    </message>
    <message>
        <source>The settings file &quot;_pref&quot; cannot be used: %1</source>
        <translation>The settings file &quot;_pref&quot; cannot be used: %1</translation>
    </message>
    <message>
        <source>the home folder is unknown (HOME is empty or unset).</source>
        <translation>the home folder is unknown (HOME is empty or unset).</translation>
    </message>
    <message>
        <source>the home folder &quot;%1&quot; is not an absolute path.</source>
        <translation>the home folder &quot;%1&quot; is not an absolute path.</translation>
    </message>
    <message>
        <source>the home folder &quot;%1&quot; is not a folder.</source>
        <translation>the home folder &quot;%1&quot; is not a folder.</translation>
    </message>
    <message>
        <source>There is no destination folder: %1</source>
        <translation>There is no destination folder: %1</translation>
    </message>
    <message>
        <source>Waiting for another pass on the destination folder to end…</source>
        <translation>Waiting until another installer is done with the destination folder…</translation>
    </message>
</context>
<context>
    <name>optionPanel</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>When an add-on is already installed:</source>
        <translation>When an add-on is already installed:</translation>
    </message>
    <message>
        <source>&amp;Replace all installed add-ons</source>
        <translation>&amp;Replace all installed add-ons</translation>
    </message>
    <message>
        <source>&amp;Keep all installed add-ons</source>
        <translation>&amp;Keep all installed add-ons</translation>
    </message>
    <message>
        <source>&amp;Ask before replacing any installed add-on</source>
        <translation>&amp;Ask before replacing any installed add-on</translation>
    </message>
    <message>
        <source>Keep &amp;newer installed add-ons, replace older ones</source>
        <translation>Keep &amp;newer installed add-ons, replace older ones</translation>
    </message>
    <message>
        <source>Ask before replacing ne&amp;wer installed add-ons, replace older ones</source>
        <translation>Ask before replacing ne&amp;wer installed add-ons, replace older ones</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>passReport</name>
    <message>
        <source>Install (new)</source>
        <translation>Install (new)</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>Ask</translation>
    </message>
    <message>
        <source>Move to the Trash</source>
        <translation>Move to the Trash</translation>
    </message>
    <message>
        <source>To move to the Trash: %1.</source>
        <translation>To move to the Trash: %1.</translation>
    </message>
    <message>
        <source>To install: %1, to replace: %2, to keep: %3, to ask: %4.</source>
        <translation>To install: %1, to replace: %2, to keep: %3, to ask: %4.</translation>
    </message>
    <message>
        <source>Moved to the Trash: %1, failed: %2.</source>
        <translation>Moved to the Trash: %1, failed: %2.</translation>
    </message>
    <message>
        <source>Installed: %1, replaced: %2, kept: %3, failed: %4.</source>
        <translation>Installed: %1, replaced: %2, kept: %3, failed: %4.</translation>
    </message>
    <message>
        <source>Could not move &quot;%1&quot; to the Trash: %2</source>
        <translation>Could not move &quot;%1&quot; to the Trash: %2</translation>
    </message>
    <message>
        <source>Could not install &quot;%1&quot;: %2</source>
        <translation>Could not install &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>Installed:</translation>
    </message>
    <message>
        <source>Replaced:</source>
        <translation>Replaced:</translation>
    </message>
    <message>
        <source>Kept:</source>
        <translation>Kept:</translation>
    </message>
    <message>
        <source>Moved to the Trash:</source>
        <translation>Moved to the Trash:</translation>
    </message>
    <message>
        <source>Failed:</source>
        <translation>Failed:</translation>
    </message>
    <message>
        <source>Replace; the folder goes to the Trash</source>
        <translation>Replace; the folder goes to the Trash</translation>
    </message>
    <message>
        <source>Fails: %1</source>
        <translation>Fails: %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a line of counts, then one more sentence</comment>
        <translation>%1 %2</translation>
    </message>
    <message numerus="yes">
        <source>%n will fail.</source>
        <translation>
            <numerusform>%n will fail.</numerusform>
            <numerusform>%n will fail.</numerusform>
        </translation>
    </message>
    <message>
        <source>Replaced, the folder in the way moved to the Trash:</source>
        <translation>Replaced, the folder in the way moved to the Trash:</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) could not be listed: their names are not valid UTF-8 or are too long.</source>
        <translation>
            <numerusform>%n file could not be listed: its name is not valid UTF-8 or is too long.</numerusform>
            <numerusform>%n files could not be listed: their names are not valid UTF-8 or are too long.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) in the way were moved to the Trash.</source>
        <translation>
            <numerusform>%n folder in the way was moved to the Trash.</numerusform>
            <numerusform>%n folders in the way were moved to the Trash.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>passSheets</name>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Same name new version exists. Replace it?</source>
        <translation>An add-on of the same name is already installed. Replace it?</translation>
    </message>
    <message>
        <source>Don&apos;t Replace</source>
        <translation>Don&apos;t Replace</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>If select replace, old one replace the new one.</source>
        <translation>If you choose Replace, the offered copy takes the place of the installed one.</translation>
    </message>
    <message>
        <source>Add-on: %1</source>
        <translation>Add-on: %1</translation>
    </message>
    <message>
        <source>Installed copy dated: %1</source>
        <translation>Date of the installed copy: %1</translation>
    </message>
    <message>
        <source>Offered copy dated: %1</source>
        <translation>Date of the offered copy: %1</translation>
    </message>
    <message>
        <source>Execution Finished.</source>
        <translation>Finished.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Push Done Button to Terminate This Application.</source>
        <translation>Press &quot;Done&quot; to close the installer.</translation>
    </message>
    <message>
        <source>Some files could not be moved to the Trash.</source>
        <translation>Some files could not be moved to the Trash.</translation>
    </message>
    <message numerus="yes">
        <source>%n add-on(s) were moved to the Trash.</source>
        <translation>
            <numerusform>%n add-on was moved to the Trash.</numerusform>
            <numerusform>%n add-ons were moved to the Trash.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>And %n more: see the details.</source>
        <translation>
            <numerusform>And %n more: see the details.</numerusform>
            <numerusform>And %n more: see the details.</numerusform>
        </translation>
    </message>
    <message>
        <source>The installed copy is newer.</source>
        <translation>The installed copy is newer.</translation>
    </message>
    <message>
        <source>The offered copy is newer.</source>
        <translation>The offered copy is newer.</translation>
    </message>
    <message>
        <source>Both copies have the same date.</source>
        <translation>Both copies have the same date.</translation>
    </message>
    <message>
        <source>Which copy is newer is not known.</source>
        <translation>Which copy is newer is not known.</translation>
    </message>
    <message>
        <source>The installed copy is a folder: replacing moves it to the Trash.</source>
        <translation>The installed copy is a folder: replacing moves it to the Trash.</translation>
    </message>
</context>
<context>
    <name>qtAlertSheetHost</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>wizardWindow</name>
    <message>
        <source>Add-on Installer</source>
        <translation>Add-on Installer</translation>
    </message>
    <message>
        <source>This installer adds add-ons to the host application, or removes them again.</source>
        <translation>This installer adds add-ons to the host application, or removes them again.</translation>
    </message>
    <message>
        <source>What do you want to do?</source>
        <translation>What do you want to do?</translation>
    </message>
    <message>
        <source>&amp;Install add-ons</source>
        <translation>&amp;Install add-ons</translation>
    </message>
    <message>
        <source>&amp;Uninstall add-ons</source>
        <translation>&amp;Uninstall add-ons</translation>
    </message>
    <message>
        <source>Ticked add-ons are copied into the destination folder:</source>
        <translation>Ticked add-ons are copied into the destination folder:</translation>
    </message>
    <message>
        <source>Ticked add-ons are moved from the destination folder to the Trash:</source>
        <translation>Ticked add-ons are moved from the destination folder to the Trash:</translation>
    </message>
    <message>
        <source>Add-ons</source>
        <translation>Add-ons</translation>
    </message>
    <message>
        <source>Files not listed</source>
        <translation>Files not listed</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>&amp;Options…</source>
        <translation>&amp;Options…</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>What the pass will do with each add-on</source>
        <translation>What will be done with each add-on</translation>
    </message>
    <message>
        <source>Add-on</source>
        <translation>Add-on</translation>
    </message>
    <message>
        <source>What the pass will do</source>
        <translation>What will be done</translation>
    </message>
    <message>
        <source>Add-on in hand</source>
        <translation>Add-on in hand</translation>
    </message>
    <message>
        <source>Add-ons done</source>
        <translation>Add-ons done</translation>
    </message>
    <message>
        <source>Bytes of the add-on in hand</source>
        <translation>Bytes of the add-on in hand</translation>
    </message>
    <message>
        <source>Guidance</source>
        <translation>Guidance</translation>
    </message>
    <message>
        <source>Destination folder:</source>
        <translation>Destination folder:</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Destination folder</translation>
    </message>
    <message>
        <source>Why there is no destination folder</source>
        <translation>Why there is no destination folder</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Done</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Next</translation>
    </message>
</context>
</TS>
