// Japanese: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

extern const LanguageTexts kJapaneseTexts = {
    .Wizard = {
        /* Caption */ u"セットアップ - {D}",
        /* CaptionBack */ u"< 戻る(&B)",
        /* CaptionNext */ u"次へ(&N) >",
        /* CaptionCancel */ u"キャンセル",
        /* CaptionAgree */ u"同意する(&A)",
        /* CaptionInstall */ u"インストール(&I)",
        /* CaptionFinish */ u"完了(&F)",
        /* MsgFolderFailed */ u"インストール先フォルダーを作成できません。別のフォルダーを選択してください。",
        /* MsgExtractFailed */
        u"インストール先フォルダーへのファイルの展開中にエラーが発生しました。\n\n"
        u"このソフトウェアの古いバージョンが実行中ではありませんか? その場合は終了してから、もう一度 [インストール] "
        u"をクリックしてください。",
        /* BrowseTitle */ u"フォルダーを選択するか、新しいフォルダーを作成してください:",
        /* FreeSizePrefix */ u"空き領域: ",
    },
    .Components = {
        /* lblWelcome */ u"{D} {V} セットアップ ウィザードへようこそ",
        /* lblWillInstall */
        u"{D} {V} をコンピューターにインストールします。\n\n続行するには [次へ]、セットアップを終了するには "
        u"[キャンセル] をクリックしてください。",
        /* lblLicense */ u"使用許諾契約書",
        /* lblLicenseTip */ u"続行する前に、以下の重要な情報をお読みください。",
        /* lblAgreement */
        u"契約書の条項に同意する場合は、[同意する] をクリックして続行してください。"
        u"{D} をインストールするには、契約書に同意する必要があります。",
        /* lblFolder */ u"インストール先の指定",
        /* lblFolderTip */ u"{D} のインストール先を指定してください。",
        /* lblSetupFolder */
        u"{D} {V} を次のフォルダーにインストールします。\n\n続行するには [インストール]、"
        u"別のフォルダーを選択するには [参照] をクリックしてください。",
        /* gbFolder */ u"インストール先フォルダー",
        /* btnBrowse */ u"参照(&R)...",
        /* lblNeedSize */ u"必要な領域: {S}",
        /* chkSCOnDesktop */ u"デスクトップ アイコンを作成",
        /* chkSCOnQuick */ u"クイック起動にアイコンを作成",
        /* lblComplete */ u"{D} セットアップ ウィザードの完了",
        /* lblClose */
        u"{D} {V} のインストールが完了しました。\n\nウィザードを閉じるには [完了] をクリックしてください。",
        /* chkRunOnExit */ u"{D} を起動する",
    },
    .Uninst = {
        /* Caption */ u"アンインストール - {D}",
        /* Confirm */ u"{D} とそのすべてのコンポーネントを完全に削除しますか?",
        /* Running */ u"{D} が実行中です。終了してから、もう一度アンインストールしてください。",
        /* NotInstalledHere */
        u"このアンインストール プログラムは {D} のインストールに付属するものではないため、何も削除されませんでした。",
        /* Done */ u"{D} はコンピューターから正常に削除されました。",
        /* DoneAtRestart */
        u"{D} はコンピューターから削除されました。次のファイルは使用中のため、Windows の再起動時に削除されます:\n\n",
        /* AnotherRuns */ u"{D} の別のアンインストール処理が実行中のため、何も削除されませんでした。",
        /* Incomplete */ u"{D} を完全には削除できませんでした。削除できなかった項目は次のとおりです:\n\n",
        /* InUse */ u"次のファイルは使用中のため、Windows の再起動時に削除されます:\n\n",
        /* Kept */ u"次の項目はインストール後に変更または置き換えられたため、削除せずに残しました:\n\n",
    },
    .RunningProgram = u"{D} が実行中です。先に終了してください。",
    .RunningProgramCaption = u"セットアップ",
    .UnsafeDllSearch =
        u"このプログラムを管理者として安全に実行するには、Windows の更新プログラム (KB2533623) が必要です。",
    .AnotherSetup = u"{D} の別のセットアップが実行中です。",
    .BadSwitch = u"不明なコマンドライン スイッチです (使用できるスイッチ: /S /P /LOG=ファイル /D=フォルダー): ",
    .Installing = u"{D} をインストールしています...",
    .TakeOverFolder =
        u"フォルダー「{D}」は管理者以外のユーザーも変更できるため、そこにインストールされたプログラムが"
        u"置き換えられるおそれがあります。\n\nこのフォルダーを管理者だけが変更できるようにして、続行しますか?",
    .UntrustedFolder =
        u"フォルダー「{D}」は管理者以外のユーザーも変更できるため、そこにインストールされたプログラムが"
        u"置き換えられるおそれがあります。別のフォルダーを選択してください。",
    .ForAllUsers = u"すべてのユーザーにインストール (管理者権限が必要)(&A)",
    .ForMeOnly = u"現在のユーザーのみにインストール(&M)",
};

}  // namespace stp
