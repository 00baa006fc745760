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
        <source>%1 files could not be listed: their names are not valid UTF-8 or are too long.</source>
        <translation>%1 個のファイルを一覧に表示できませんでした。名前が正しい UTF-8 でないか、長すぎます。</translation>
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
        <source>Could not install &quot;%1&quot;: %2</source>
        <translation>「%1」をインストールできませんでした: %2</translation>
    </message>
    <message>
        <source>its folder could not be created.</source>
        <translation>フォルダを作れませんでした。</translation>
    </message>
    <message>
        <source>the copy failed (%1).</source>
        <translation>コピーに失敗しました（%1）。</translation>
    </message>
    <message>
        <source>Push Done Button to Terminate This Application.</source>
        <translation>「終了」ボタンを押すと、アプリケーションを終了します。</translation>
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
        <source>Could not move &quot;%1&quot; to the Trash: %2</source>
        <translation>「%1」をゴミ箱に移せませんでした: %2</translation>
    </message>
    <message>
        <source>Some files could not be moved to the Trash.</source>
        <translation>ゴミ箱に移せなかったファイルがあります。</translation>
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
        <source>there is no destination folder.</source>
        <translation>インストール先フォルダがありません。</translation>
    </message>
    <message>
        <source>its folder &quot;%1&quot; is a symbolic link.</source>
        <translation>フォルダ「%1」がシンボリックリンクです。</translation>
    </message>
    <message>
        <source>And %1 more: see the details.</source>
        <translation>ほか %1 件: 詳細をご覧ください。</translation>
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
</context>
</TS>
