<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>VESKAInstallerAppDelegate</name>
    <message>
        <source>If it may, please push &quot;next&quot; button.</source>
        <translation>よろしければ「次へ」ボタンを押してください。</translation>
    </message>
    <message>
        <source>Verify that the necessary item is checked.</source>
        <translation>必要な項目にチェックが付いていることを確かめてください。</translation>
    </message>
    <message>
        <source>Installation does not start yet, if pushing the button.</source>
        <translation>このボタンを押しても、インストールはまだ始まりません。</translation>
    </message>
    <message>
        <source>Uninstallation does not start yet, if pushing the button.</source>
        <translation>このボタンを押しても、アンインストールはまだ始まりません。</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>インストール</translation>
    </message>
    <message>
        <source>When the &quot;Install&quot; button is pushed, installation starts.</source>
        <translation>「インストール」ボタンを押すと、インストールが始まります。</translation>
    </message>
    <message>
        <source>To discontinue installation, push &quot;Done&quot; button under the left.</source>
        <translation>インストールをやめるには、左下の「終了」ボタンを押してください。</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>アンインストール</translation>
    </message>
    <message>
        <source>When the &quot;Uninstall&quot; button is pushed, uninstallation starts.</source>
        <translation>「アンインストール」ボタンを押すと、アンインストールが始まります。</translation>
    </message>
    <message>
        <source>To discontinue uninstallation, push &quot;Done&quot; button under the left.</source>
        <translation>アンインストールをやめるには、左下の「終了」ボタンを押してください。</translation>
    </message>
    <message>
        <source>Application did not finish. really quit?</source>
        <translation>作業はまだ終わっていません。本当に終了しますか？</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>If select quit, Application will finish.</source>
        <translation>「終了」を選ぶと、アプリケーションを終了します。</translation>
    </message>
    <message>
        <source>Moving &quot;%1&quot; to the Trash…</source>
        <translation>「%1」をゴミ箱に移しています…</translation>
    </message>
    <message>
        <source>Copying &quot;%1&quot;…</source>
        <translation>「%1」をコピーしています…</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message numerus="yes">
        <source>%v of %n add-on(s)</source>
        <translation>
            <numerusform>%v / %n 個のアドオン</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing can be started, as there is no destination folder. %1</source>
        <translation>インストール先フォルダがないため、何も始められません。%1</translation>
    </message>
</context>
<context>
    <name>commandLine</name>
    <message>
        <source>The installer item folder &quot;%1&quot; is not a folder.</source>
        <translation>「%1」はフォルダではありません。</translation>
    </message>
    <message>
        <source>It was looked for at: %1</source>
        <translation>探した場所: %1</translation>
    </message>
    <message>
        <source>Installer item folder: %1</source>
        <translation>「Installer Item」フォルダ: %1</translation>
    </message>
    <message>
        <source>Destination folder: %1</source>
        <translation>インストール先フォルダ: %1</translation>
    </message>
    <message>
        <source>There is no add-on &quot;%1&quot; in %2.</source>
        <translation>%2 にはアドオン「%1」がありません。</translation>
    </message>
    <message>
        <source>Would install &quot;%1&quot; (new).</source>
        <translation>「%1」をインストールします（新規）。</translation>
    </message>
    <message>
        <source>Would replace &quot;%1&quot;.</source>
        <translation>「%1」を置き換えます。</translation>
    </message>
    <message>
        <source>Would keep the installed &quot;%1&quot;.</source>
        <translation>インストール済みの「%1」を残します。</translation>
    </message>
    <message>
        <source>Would ask before replacing &quot;%1&quot;, and replace it (--yes).</source>
        <translation>「%1」を置き換える前にたずね、置き換えます（--yes）。</translation>
    </message>
    <message>
        <source>Would ask before replacing &quot;%1&quot;, and keep the installed one (--no).</source>
        <translation>「%1」を置き換える前にたずね、インストール済みのものを残します（--no）。</translation>
    </message>
    <message>
        <source>Would move &quot;%1&quot; to the Trash.</source>
        <translation>「%1」をゴミ箱に移します。</translation>
    </message>
    <message>
        <source>Installed &quot;%1&quot;.</source>
        <translation>「%1」をインストールしました。</translation>
    </message>
    <message>
        <source>Replaced &quot;%1&quot;.</source>
        <translation>「%1」を置き換えました。</translation>
    </message>
    <message>
        <source>Kept the installed &quot;%1&quot;.</source>
        <translation>インストール済みの「%1」を残しました。</translation>
    </message>
    <message>
        <source>Moved &quot;%1&quot; to the Trash.</source>
        <translation>「%1」をゴミ箱に移しました。</translation>
    </message>
    <message>
        <source>Try &quot;VESKAInstaller --help&quot;.</source>
        <translation>「VESKAInstaller --help」で使い方を表示します。</translation>
    </message>
    <message>
        <source>Would replace the folder &quot;%1&quot;, moving it to the Trash.</source>
        <translation>フォルダ「%1」をゴミ箱に移して置き換えます。</translation>
    </message>
    <message>
        <source>Would not move &quot;%1&quot; to the Trash: %2</source>
        <translation>「%1」はゴミ箱に移しません: %2</translation>
    </message>
    <message>
        <source>Would not install &quot;%1&quot;: %2</source>
        <translation>「%1」はインストールしません: %2</translation>
    </message>
    <message>
        <source>Replaced the folder &quot;%1&quot;; it was moved to the Trash.</source>
        <translation>フォルダ「%1」を置き換えました。フォルダはゴミ箱に移しました。</translation>
    </message>
    <message>
        <source>The installer item folder &quot;Installer Item&quot; was not found. It was looked for at: %1</source>
        <translation>「Installer Item」フォルダが見つかりません。探した場所: %1</translation>
    </message>
    <message>
        <source>Standard output could not be written: %1</source>
        <translation>標準出力に書き込めませんでした: %1</translation>
    </message>
</context>
<context>
    <name>commandOptions</name>
    <message>
        <source>List the add-ons of the installer item folder and of the destination folder.</source>
        <translation>「Installer Item」フォルダとインストール先フォルダのアドオンを一覧にします。</translation>
    </message>
    <message>
        <source>Install the named add-ons, all of them when none is named.</source>
        <translation>名前を挙げたアドオンをインストールします。名前がなければすべてをインストールします。</translation>
    </message>
    <message>
        <source>Move the named add-ons from the destination folder to the Trash, all of them when none is named.</source>
        <translation>名前を挙げたアドオンをインストール先フォルダからゴミ箱に移します。名前がなければすべてを移します。</translation>
    </message>
    <message>
        <source>What --install does with an add-on that is already installed: replace, keep, ask, keep-newer or ask-newer (the default: ask only when the installed copy is newer).</source>
        <translation>すでにインストールされているアドオンを --install がどう扱うか: replace、keep、ask、keep-newer、ask-newer のどれか（既定はインストール済みのほうが新しいときだけたずねる ask-newer）。</translation>
    </message>
    <message>
        <source>Answer the replace question with &quot;Replace&quot;.</source>
        <translation>置き換えの問いに「置き換える」と答えます。</translation>
    </message>
    <message>
        <source>Answer the replace question with &quot;Don&apos;t Replace&quot; (the default).</source>
        <translation>置き換えの問いに「置き換えない」と答えます（既定）。</translation>
    </message>
    <message>
        <source>Print what would be done and change nothing.</source>
        <translation>何をするかを表示するだけで、何も変えません。</translation>
    </message>
    <message>
        <source>Take the add-ons and &quot;_pref&quot; from this folder instead of searching for the installer item folder.</source>
        <translation>「Installer Item」フォルダを探さずに、このフォルダからアドオンと「_pref」を読みます。</translation>
    </message>
    <message>
        <source>Print this help and exit.</source>
        <translation>このヘルプを表示して終わります。</translation>
    </message>
    <message>
        <source>Print the version and exit.</source>
        <translation>バージョンを表示して終わります。</translation>
    </message>
    <message>
        <source>Installs the add-ons of its installer item folder into the destination folder that &quot;_pref&quot; names, or moves installed ones to the Trash. Started without options, it opens its window.</source>
        <translation>「Installer Item」フォルダのアドオンを「_pref」が示すインストール先フォルダにインストールするか、インストール済みのアドオンをゴミ箱に移します。オプションなしで起動するとウィンドウを開きます。</translation>
    </message>
    <message>
        <source>An add-on to act on, as --list shows it; all when none is named.</source>
        <translation>対象のアドオン（--list が示す名前）。名前がなければすべてが対象です。</translation>
    </message>
    <message>
        <source>Choose one of --list, --install and --uninstall.</source>
        <translation>--list、--install、--uninstall のどれか一つを選んでください。</translation>
    </message>
    <message>
        <source>--policy, --yes and --no go with --install only.</source>
        <translation>--policy、--yes、--no は --install とだけ使えます。</translation>
    </message>
    <message>
        <source>--yes and --no cannot be combined.</source>
        <translation>--yes と --no は一緒に使えません。</translation>
    </message>
    <message>
        <source>--dry-run goes with --install and --uninstall only.</source>
        <translation>--dry-run は --install と --uninstall とだけ使えます。</translation>
    </message>
    <message>
        <source>--list takes no add-on names.</source>
        <translation>--list にはアドオンの名前を付けられません。</translation>
    </message>
    <message>
        <source>Unknown policy &quot;%1&quot;: choose replace, keep, ask, keep-newer or ask-newer.</source>
        <translation>「%1」というポリシーはありません: replace、keep、ask、keep-newer、ask-newer のどれかを選んでください。</translation>
    </message>
    <message>
        <source>--item-folder needs a folder.</source>
        <translation>--item-folder にはフォルダを指定してください。</translation>
    </message>
    <message>
        <source>Exit status: 0 when everything was done, 1 when some add-ons failed or the output could not be written, 2 for a usage error, an unusable settings file or, started without options, no display.</source>
        <translation>終了ステータス: すべて済んだときは 0、失敗したアドオンがあるときや出力を書き込めなかったときは 1、使い方の誤り、使えない設定ファイル、オプションなしで起動してディスプレイがないときは 2。</translation>
    </message>
</context>
<context>
    <name>desktopServices</name>
    <message>
        <source>a folder is in the way</source>
        <translation>同じ名前のフォルダがあります</translation>
    </message>
    <message>
        <source>the Trash refused it</source>
        <translation>ゴミ箱に移せませんでした</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
</context>
<context>
    <name>displayCheck</name>
    <message>
        <source>VESKAInstaller cannot open its window: neither DISPLAY nor WAYLAND_DISPLAY names a display. Its command line needs none: try &quot;VESKAInstaller --help&quot;.</source>
        <translation>VESKAInstaller のウィンドウを開けません: DISPLAY も WAYLAND_DISPLAY もディスプレイを指していません。コマンドラインならディスプレイは要りません: 「VESKAInstaller --help」を試してください。</translation>
    </message>
    <message>
        <source>VESKAInstaller cannot open its window: no display can be reached at %1. Its command line needs none: try &quot;VESKAInstaller --help&quot;.</source>
        <translation>VESKAInstaller のウィンドウを開けません: %1 のディスプレイにつながりません。コマンドラインならディスプレイは要りません: 「VESKAInstaller --help」を試してください。</translation>
    </message>
</context>
<context>
    <name>fileDeleteAndCopy</name>
    <message>
        <source>the copy failed (%1).</source>
        <translation>コピーに失敗しました（%1）。</translation>
    </message>
    <message>
        <source>there is no destination folder.</source>
        <translation>インストール先フォルダがありません。</translation>
    </message>
    <message>
        <source>its folder &quot;%1&quot; is a symbolic link.</source>
        <translation>フォルダ「%1」がシンボリックリンクです。</translation>
    </message>
    <message>
        <source>its folder could not be created.</source>
        <translation>フォルダを作れませんでした。</translation>
    </message>
    <message>
        <source>it changed while it was copied.</source>
        <translation>コピーしている間にファイルが変わりました。</translation>
    </message>
    <message>
        <source>the folder in its place could not be moved to the Trash (%1).</source>
        <translation>その場所にあるフォルダをゴミ箱に移せませんでした（%1）。</translation>
    </message>
    <message>
        <source>its path in the destination folder is longer than the system allows.</source>
        <translation>インストール先フォルダでのパスがシステムの上限より長くなります。</translation>
    </message>
    <message>
        <source>a Trash folder is in its place.</source>
        <translation>その場所にゴミ箱のフォルダがあります。</translation>
    </message>
    <message>
        <source>its folder &quot;%1&quot; is not a folder.</source>
        <translation>「%1」がフォルダではありません。</translation>
    </message>
    <message>
        <source>its folder &quot;%1&quot; is a Trash folder.</source>
        <translation>フォルダ「%1」がゴミ箱のフォルダです。</translation>
    </message>
</context>
<context>
    <name>installerSession</name>
    <message>
        <source>it cannot be read at any of its three places.</source>
        <translation>3 か所のどこからも読み込めません。</translation>
    </message>
    <message>
        <source>it is shorter than its length bytes say.</source>
        <translation>長さのバイトが示すより短いファイルです。</translation>
    </message>
    <message>
        <source>its destination folder is not valid UTF-8.</source>
        <translation>インストール先フォルダの名前が正しい UTF-8 ではありません。</translation>
    </message>
    <message>
        <source>its destination folder holds a NUL character.</source>
        <translation>インストール先フォルダの名前に NUL 文字が含まれています。</translation>
    </message>
    <message>
        <source>its destination folder holds a &quot;..&quot; component.</source>
        <translation>インストール先フォルダの名前に「..」が含まれています。</translation>
    </message>
    <message>
        <source>The settings file &quot;_pref&quot; cannot be used: %1</source>
        <translation>設定ファイル「_pref」を使えません: %1</translation>
    </message>
    <message>
        <source>it is not a regular file.</source>
        <translation>通常のファイルではありません。</translation>
    </message>
    <message>
        <source>it is larger than 64 KiB.</source>
        <translation>64 KiB より大きいファイルです。</translation>
    </message>
    <message>
        <source>its destination folder names no folder below &quot;Application Support&quot;.</source>
        <translation>インストール先フォルダが「Application Support」の下のフォルダを指していません。</translation>
    </message>
    <message>
        <source>the home folder is unknown (HOME is empty or unset).</source>
        <translation>ホームフォルダがわかりません（HOME が空か、設定されていません）。</translation>
    </message>
    <message>
        <source>the home folder &quot;%1&quot; is not an absolute path.</source>
        <translation>ホームフォルダ「%1」が絶対パスではありません。</translation>
    </message>
    <message>
        <source>the home folder &quot;%1&quot; is not a folder.</source>
        <translation>ホームフォルダ「%1」がフォルダではありません。</translation>
    </message>
    <message>
        <source>There is no destination folder: %1</source>
        <translation>インストール先フォルダがありません: %1</translation>
    </message>
    <message>
        <source>Waiting for another pass on the destination folder to end…</source>
        <translation>インストール先フォルダでの別の処理が終わるのを待っています…</translation>
    </message>
    <message>
        <source>it cannot be read at %1.</source>
        <translation>%1 を読み込めません。</translation>
    </message>
</context>
<context>
    <name>optionPanel</name>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>When an add-on is already installed:</source>
        <translation>同じ名前のアドオンがすでにインストールされているとき:</translation>
    </message>
    <message>
        <source>&amp;Replace all installed add-ons</source>
        <translation>インストール済みのアドオンをすべて置き換える(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Keep all installed add-ons</source>
        <translation>インストール済みのアドオンをすべて残す(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Ask before replacing any installed add-on</source>
        <translation>インストール済みのアドオンを置き換える前に毎回たずねる(&amp;A)</translation>
    </message>
    <message>
        <source>Keep &amp;newer installed add-ons, replace older ones</source>
        <translation>インストール済みのほうが新しければ残し、古ければ置き換える(&amp;N)</translation>
    </message>
    <message>
        <source>Ask before replacing ne&amp;wer installed add-ons, replace older ones</source>
        <translation>インストール済みのほうが新しければたずね、古ければ置き換える(&amp;W)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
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
        <translation>インストール（新規）</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>残す</translation>
    </message>
    <message>
        <source>Ask</source>
        <translation>たずねる</translation>
    </message>
    <message>
        <source>Move to the Trash</source>
        <translation>ゴミ箱に移す</translation>
    </message>
    <message>
        <source>To move to the Trash: %1.</source>
        <translation>ゴミ箱に移すもの: %1。</translation>
    </message>
    <message>
        <source>To install: %1, to replace: %2, to keep: %3, to ask: %4.</source>
        <translation>インストール: %1、置き換え: %2、残すもの: %3、たずねるもの: %4。</translation>
    </message>
    <message>
        <source>Moved to the Trash: %1, failed: %2.</source>
        <translation>ゴミ箱に移したもの: %1、失敗: %2。</translation>
    </message>
    <message>
        <source>Installed: %1, replaced: %2, kept: %3, failed: %4.</source>
        <translation>インストール: %1、置き換え: %2、残したもの: %3、失敗: %4。</translation>
    </message>
    <message>
        <source>Could not move &quot;%1&quot; to the Trash: %2</source>
        <translation>「%1」をゴミ箱に移せませんでした: %2</translation>
    </message>
    <message>
        <source>Could not install &quot;%1&quot;: %2</source>
        <translation>「%1」をインストールできませんでした: %2</translation>
    </message>
    <message>
        <source>Installed:</source>
        <translation>インストールしたもの:</translation>
    </message>
    <message>
        <source>Replaced:</source>
        <translation>置き換えたもの:</translation>
    </message>
    <message>
        <source>Kept:</source>
        <translation>残したもの:</translation>
    </message>
    <message>
        <source>Moved to the Trash:</source>
        <translation>ゴミ箱に移したもの:</translation>
    </message>
    <message>
        <source>Failed:</source>
        <translation>失敗したもの:</translation>
    </message>
    <message>
        <source>Replace; the folder goes to the Trash</source>
        <translation>置き換える（フォルダはゴミ箱へ）</translation>
    </message>
    <message>
        <source>Fails: %1</source>
        <translation>失敗: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n will fail.</source>
        <translation>
            <numerusform>%n 件は失敗します。</numerusform>
        </translation>
    </message>
    <message>
        <source>Replaced, the folder in the way moved to the Trash:</source>
        <translation>置き換えたもの（フォルダはゴミ箱へ）:</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a line of counts, then one more sentence</comment>
        <translation>%1%2</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) could not be listed: their names are not valid UTF-8 or are too long.</source>
        <translation>
            <numerusform>%n 個のファイルを一覧に表示できませんでした。名前が正しい UTF-8 でないか、長すぎます。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) in the way were moved to the Trash.</source>
        <translation>
            <numerusform>置き換えた %n 個のフォルダをゴミ箱に移しました。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>passSheets</name>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>Same name new version exists. Replace it?</source>
        <translation>同じ名前の新しい版がすでにあります。置き換えますか？</translation>
    </message>
    <message>
        <source>Don&apos;t Replace</source>
        <translation>置き換えない</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <source>If select replace, old one replace the new one.</source>
        <translation>「置き換える」を選ぶと、新しい版が古い版で置き換えられます。</translation>
    </message>
    <message>
        <source>Add-on: %1</source>
        <translation>アドオン: %1</translation>
    </message>
    <message>
        <source>Installed copy dated: %1</source>
        <translation>インストール済みのものの日付: %1</translation>
    </message>
    <message>
        <source>Offered copy dated: %1</source>
        <translation>インストールするものの日付: %1</translation>
    </message>
    <message>
        <source>Execution Finished.</source>
        <translation>処理が終わりました。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Push Done Button to Terminate This Application.</source>
        <translation>「終了」ボタンを押すと、アプリケーションを終了します。</translation>
    </message>
    <message>
        <source>Some files could not be moved to the Trash.</source>
        <translation>ゴミ箱に移せなかったファイルがあります。</translation>
    </message>
    <message>
        <source>The installed copy is newer.</source>
        <translation>インストール済みのもののほうが新しい版です。</translation>
    </message>
    <message>
        <source>The offered copy is newer.</source>
        <translation>インストールするもののほうが新しい版です。</translation>
    </message>
    <message>
        <source>Both copies have the same date.</source>
        <translation>どちらも同じ日付です。</translation>
    </message>
    <message>
        <source>Which copy is newer is not known.</source>
        <translation>どちらが新しいかはわかりません。</translation>
    </message>
    <message>
        <source>The installed copy is a folder: replacing moves it to the Trash.</source>
        <translation>インストール済みのものはフォルダです。置き換えるとゴミ箱に移します。</translation>
    </message>
    <message numerus="yes">
        <source>%n add-on(s) were moved to the Trash.</source>
        <translation>
            <numerusform>%n 個のアドオンをゴミ箱に移しました。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>And %n more: see the details.</source>
        <translation>
            <numerusform>ほか %n 件: 詳細をご覧ください。</numerusform>
        </translation>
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
        <translation>アドオンインストーラ</translation>
    </message>
    <message>
        <source>This installer adds add-ons to the host application, or removes them again.</source>
        <translation>このインストーラは、ホストアプリケーションにアドオンを追加したり、取り除いたりします。</translation>
    </message>
    <message>
        <source>What do you want to do?</source>
        <translation>何をしますか？</translation>
    </message>
    <message>
        <source>&amp;Install add-ons</source>
        <translation>アドオンをインストールする(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Uninstall add-ons</source>
        <translation>アドオンをアンインストールする(&amp;U)</translation>
    </message>
    <message>
        <source>Ticked add-ons are copied into the destination folder:</source>
        <translation>チェックしたアドオンをインストール先フォルダにコピーします:</translation>
    </message>
    <message>
        <source>Ticked add-ons are moved from the destination folder to the Trash:</source>
        <translation>チェックしたアドオンをインストール先フォルダからゴミ箱に移します:</translation>
    </message>
    <message>
        <source>Add-ons</source>
        <translation>アドオン</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>お知らせ</translation>
    </message>
    <message>
        <source>&amp;Options…</source>
        <translation>オプション(&amp;O)…</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>インストール</translation>
    </message>
    <message>
        <source>Guidance</source>
        <translation>案内</translation>
    </message>
    <message>
        <source>Destination folder:</source>
        <translation>インストール先フォルダ:</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>インストール先フォルダ</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>終了(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>戻る(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>次へ(&amp;N)</translation>
    </message>
    <message>
        <source>Files not listed</source>
        <translation>表示できないファイル</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>予定</translation>
    </message>
    <message>
        <source>What the pass will do with each add-on</source>
        <translation>各アドオンに対して行うこと</translation>
    </message>
    <message>
        <source>Add-on</source>
        <translation>アドオン</translation>
    </message>
    <message>
        <source>What the pass will do</source>
        <translation>行うこと</translation>
    </message>
    <message>
        <source>Add-on in hand</source>
        <translation>処理中のアドオン</translation>
    </message>
    <message>
        <source>Add-ons done</source>
        <translation>済んだアドオン</translation>
    </message>
    <message>
        <source>Bytes of the add-on in hand</source>
        <translation>処理中のアドオンのバイト数</translation>
    </message>
    <message>
        <source>Why there is no destination folder</source>
        <translation>インストール先フォルダがない理由</translation>
    </message>
</context>
</TS>
