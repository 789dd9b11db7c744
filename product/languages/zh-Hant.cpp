// Traditional Chinese: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

extern const LanguageTexts kTraditionalChineseTexts = {
    .Wizard = {
        /* Caption */ u"安裝程式 - {D}",
        /* CaptionBack */ u"< 上一步(&B)",
        /* CaptionNext */ u"下一步(&N) >",
        /* CaptionCancel */ u"取消",
        /* CaptionAgree */ u"我同意(&A)",
        /* CaptionInstall */ u"安裝(&I)",
        /* CaptionFinish */ u"完成(&F)",
        /* MsgFolderFailed */ u"無法建立目的資料夾，請選擇其他資料夾。",
        /* MsgExtractFailed */
        u"將檔案解壓縮到目的資料夾時發生錯誤。\n\n"
        u"您是否正在執行本軟體的舊版本？如果是，請先將它關閉，然後再按一下「安裝」。",
        /* BrowseTitle */ u"請選擇資料夾，或建立新資料夾：",
        /* FreeSizePrefix */ u"可用空間: ",
    },
    .Components = {
        /* lblWelcome */ u"歡迎使用 {D} {V} 安裝精靈",
        /* lblWillInstall */
        u"安裝程式將在您的電腦上安裝 {D} {V}。\n\n按一下「下一步」繼續，或按一下「取消」結束安裝程式。",
        /* lblLicense */ u"授權合約",
        /* lblLicenseTip */ u"繼續之前，請先閱讀下列重要資訊。",
        /* lblAgreement */ u"如果您接受合約條款，請按一下「我同意」繼續。您必須接受本合約才能安裝 {D}。",
        /* lblFolder */ u"選擇安裝位置",
        /* lblFolderTip */ u"要將 {D} 安裝在何處？",
        /* lblSetupFolder */
        u"安裝程式會將 {D} {V} 安裝到下列資料夾。\n\n若要繼續，請按一下「安裝」；若要選擇其他資料夾，請按一下「瀏覽」。",
        /* gbFolder */ u"目的資料夾",
        /* btnBrowse */ u"瀏覽(&R)...",
        /* lblNeedSize */ u"所需空間: {S}",
        /* chkSCOnDesktop */ u"建立桌面圖示",
        /* chkSCOnQuick */ u"建立快速啟動圖示",
        /* lblComplete */ u"完成 {D} 安裝精靈",
        /* lblClose */ u"安裝程式已在您的電腦上完成 {D} {V} 的安裝。\n\n按一下「完成」關閉此精靈。",
        /* chkRunOnExit */ u"執行 {D}",
    },
    .Uninst = {
        /* Caption */ u"解除安裝 - {D}",
        /* Confirm */ u"您確定要完全移除「{D}」及其所有元件嗎？",
        /* Running */ u"「{D}」正在執行。請先將它關閉，然後再重新解除安裝。",
        /* NotInstalledHere */ u"此解除安裝程式不屬於已安裝的「{D}」，未移除任何項目。",
        /* Done */ u"已成功從您的電腦移除「{D}」。",
        /* DoneAtRestart */ u"已從您的電腦移除「{D}」。下列檔案正在使用中，將在重新啟動 Windows 時移除：\n\n",
        /* AnotherRuns */ u"另一個「{D}」解除安裝程式正在執行，未移除任何項目。",
        /* Incomplete */ u"無法完全移除「{D}」。下列項目無法移除：\n\n",
        /* InUse */ u"下列檔案正在使用中，將在重新啟動 Windows 時移除：\n\n",
        /* Kept */ u"下列項目在安裝後已被變更或取代，因此予以保留：\n\n",
    },
    .RunningProgram = u"{D} 正在執行，請先將它關閉。",
    .RunningProgramCaption = u"安裝程式",
    .UnsafeDllSearch = u"本程式需要 Windows 更新 (KB2533623) 才能以系統管理員身分安全執行。",
    .AnotherSetup = u"另一個「{D}」安裝程式正在執行。",
    .BadSwitch = u"無法識別的命令列參數（可用的參數：/S /P /LOG=檔案 /D=資料夾）：",
    .Installing = u"正在安裝「{D}」...",
    .TakeOverFolder =
        u"系統管理員以外的使用者也可以變更資料夾「{D}」，因此安裝在其中的程式可能會遭到替換。\n\n"
        u"要改為只允許系統管理員變更此資料夾，並繼續安裝嗎？",
    .UntrustedFolder =
        u"系統管理員以外的使用者也可以變更資料夾「{D}」，因此安裝在其中的程式可能會遭到替換。請選擇其他資料夾。",
    .ForAllUsers = u"為所有使用者安裝（需要系統管理員權限）(&A)",
    .ForMeOnly = u"僅為我安裝(&M)",
};

}  // namespace stp
