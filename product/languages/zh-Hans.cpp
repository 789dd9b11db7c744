// Simplified Chinese: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

namespace {

using L = AgreementLineFor;

// Each entry pairs an AgreementLineFor tag, shortened to L, with one line of licence text. An
// empty u"" entry is a blank line, and the final "{C}" entry is a token on its own. The 20 entries
// split into 14 tagged All, 2 tagged Freeware and 4 tagged Shareware. Clause 3 has one Freeware
// line and one Shareware line next to each other. The closing clause is a Freeware line, followed
// by two Shareware blank lines and then a Shareware line. The array sits in an unnamed namespace,
// so only this file can name it, but its storage lasts for the whole program.
const AgreementLine kChineseAgreement[] = {
    {L::All, u"{D} 用户许可协议"},
    {L::All, u""},
    {L::All,
     u"请仔细阅读和理解本用户许可协议中规定的所有权利和限制。在安装时，您需要决定接受或不接受本《协议》的条款。"
     u"如果接受，您可以继续安装，否则应该取消安装。"},
    {L::All, u""},
    {L::All,
     u"1. {D}（以下简称“本软件”）软件知识产权属软件作者所有，并且受著作权法、国际著作权条约和其它知识产权法及条约的保护。"},
    {L::All, u""},
    {L::All,
     u"2. 您不得对本软件进行反向工程、反向编译或反汇编，不得对本软件包含的文件及程序作任何修改，破坏软件的完整性。"},
    {L::All, u""},
    {L::Freeware,
     u"3. 本软件是免费软件，您可以免费使用，自由复制或传播本软件。但未经本软件作者允许，"
     u"不得将本软件产品以任何形式用于任何商业目的。"},
    {L::Shareware,
     u"3. 您可以自由复制或传播本软件。但未经本软件作者允许，不得将本软件产品以任何形式用于任何商业目的。"},
    {L::All, u""},
    {L::All,
     u"4. 本软件保证不含有任何恶意或病毒程序，保证软件本身不会对用户的电脑造成损害，但由于用户的误操作导致的任何不良后果，"
     u"用户须自己承担风险。如果用户使用本软件产品用于任何非法目的，用户必须独立承担由此带来的法律责任。"
     u"同时用户必须遵守所有软件产品使用之相关法律。"},
    {L::All, u""},
    {L::Freeware,
     u"5. 若您未能遵守本《协议》之条款，则本软件作者在不妨碍其他权力之情况下，有权采取包括追究法律责任在内的相应措施并终止本《用户许可协议》。"},
    {L::Shareware, u""},
    {L::Shareware, u""},
    {L::Shareware,
     u"6. 若您未能遵守本《协议》之条款，则本软件作者在不妨碍其他权力之情况下，有权采取包括追究法律责任在内的相应措施并终止本《用户许可协议》。"},
    {L::All, u""},
    {L::All, u""},
    {L::All, u"{C}"},
};

}  // namespace

// The Components block sets several fields to nullptr instead of text, including lblLicense,
// lblFolder, btnBrowse, lblClose and chkRunOnExit. A null pointer is not an empty string, so any
// code that reads these fields for this language must check for null before using the text. The
// version appears as "V{V}", with a literal V placed before the token, and lblWelcome contains an
// explicit "\n". Agreement holds a pointer to the array above, and AgreementSize is set with
// std::size, giving 20, so the two fields stay in step if lines are added. Designated members must
// follow declaration order, so keep both fields last.
extern const LanguageTexts kSimplifiedChineseTexts = {
    .Wizard = {
        /* Caption */ u"安装向导 - {D}",
        /* CaptionBack */ u"上一步",
        /* CaptionNext */ u"下一步",
        /* CaptionCancel */ u"取 消",
        /* CaptionAgree */ u"我同意",
        /* CaptionInstall */ u"安 装",
        /* CaptionFinish */ u"完 成",
        /* MsgFolderFailed */ u"无法创建目标文件夹，请重新指定文件夹路径。",
        /* MsgExtractFailed */
        u"提取文件到目标文件夹时发生错误。\n\n"
        u"您是否正在运行这个软件的旧版本？如果是，请先关闭它，然后再次点击“安装”。",
        /* BrowseTitle */ u"选择或新建文件夹：",
        /* FreeSizePrefix */ u"剩余空间: ",
    },
    .Components = {
        /* lblWelcome */ u"欢迎使用 {D} V{V} 安装\n向导",
        /* lblWillInstall */ u"此向导将引导您完成安装过程。\n\n单击 [下一步] 继续，单击 [取消] 退出安装。",
        /* lblLicense */ nullptr,
        /* lblLicenseTip */ nullptr,
        /* lblAgreement */ nullptr,
        /* lblFolder */ nullptr,
        /* lblFolderTip */ nullptr,
        /* lblSetupFolder */
        u"安装程序将安装“{D} V{V}”到下列文件夹中。\n\n如需安装到其它的文件夹，请直接修改或单击 [浏览] 选择另一个文件夹。",
        /* gbFolder */ nullptr,
        /* btnBrowse */ nullptr,
        /* lblNeedSize */ u"所需空间: {S}",
        /* chkSCOnDesktop */ nullptr,
        /* chkSCOnQuick */ nullptr,
        /* lblComplete */ u"{D} V{V} 安装成功。",
        /* lblClose */ nullptr,
        /* chkRunOnExit */ nullptr,
    },
    .Uninst = {
        /* Caption */ u"卸载 - {D}",
        /* Confirm */ u"您确定要完全移除“{D}”及其所有组件吗？",
        /* Running */ u"“{D}”正在运行，请先关闭它，然后再卸载。",
        /* NotInstalledHere */ u"此卸载程序不属于已安装的“{D}”，没有删除任何文件。",
        /* Done */ u"“{D}”已成功地从您的计算机中移除。",
        /* DoneAtRestart */ u"“{D}”已从您的计算机中移除。以下文件正在使用，将在重新启动计算机后删除：\n\n",
        /* AnotherRuns */ u"“{D}”的另一个卸载程序正在运行，没有删除任何文件。",
        /* Incomplete */ u"“{D}”未能完全移除。以下项目无法删除：\n\n",
        /* InUse */ u"以下文件正在使用，将在重新启动计算机后删除：\n\n",
        /* Kept */ u"以下项目在安装后已被更改或替换，已保留：\n\n",
    },
    .RunningProgram = u"{D}正在运行，请先退出后再进行安装。",
    .RunningProgramCaption = u"安装向导",
    .UnsafeDllSearch = u"需要先安装 Windows 更新 KB2533623，本程序才能以管理员身份安全运行。",
    .AnotherSetup = u"“{D}”的另一个安装程序正在运行。",
    .BadSwitch = u"无法识别的命令行开关（可用：/S /P /LOG=文件 /D=文件夹）：",
    .Installing = u"正在安装“{D}”……",
    .TakeOverFolder =
        u"除管理员以外的用户也可以更改文件夹“{D}”，安装在其中的程序可能被他人替换。\n\n"
        u"是否改为只允许管理员更改此文件夹，并继续安装？",
    .UntrustedFolder = u"除管理员以外的用户也可以更改文件夹“{D}”，安装在其中的程序可能被他人替换。请选择其他文件夹。",
    .ForAllUsers = u"为所有用户安装（需要管理员权限）(&A)",
    .ForMeOnly = u"仅为我安装(&M)",
    .Agreement = kChineseAgreement,
    .AgreementSize = std::size(kChineseAgreement),
};

}  // namespace stp
