// Korean: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

// The brace tokens {D}, {V} and {S} are literal text in this table, and nothing here expands them.
// When editing, copy each one exactly as it appears in the matching field of the other languages;
// lblNeedSize, for instance, carries only {S}. DoneAtRestart, Incomplete, InUse and Kept end in a
// colon followed by "\n\n", so anything appended after them starts on a new paragraph. Keep that
// ending in any rewrite. A long text is split into adjacent u"..." literals, which the compiler
// joins with nothing in between.
extern const LanguageTexts kKoreanTexts = {
    .Wizard = {
        /* Caption */ u"설치 - {D}",
        /* CaptionBack */ u"< 뒤로(&B)",
        /* CaptionNext */ u"다음(&N) >",
        /* CaptionCancel */ u"취소",
        /* CaptionAgree */ u"동의함(&A)",
        /* CaptionInstall */ u"설치(&I)",
        /* CaptionFinish */ u"마침(&F)",
        /* MsgFolderFailed */ u"대상 폴더를 만들 수 없습니다. 다른 폴더를 선택하십시오.",
        /* MsgExtractFailed */
        u"대상 폴더에 파일의 압축을 푸는 동안 오류가 발생했습니다.\n\n"
        u"이 프로그램의 이전 버전이 실행 중입니까? 그렇다면 프로그램을 닫은 후 [설치]를 다시 클릭하십시오.",
        /* BrowseTitle */ u"폴더를 선택하거나 새로 만드십시오:",
        /* FreeSizePrefix */ u"사용 가능한 공간: ",
    },
    .Components = {
        /* lblWelcome */ u"{D} {V} 설치 마법사 시작",
        /* lblWillInstall */
        u"컴퓨터에 {D} {V}을(를) 설치합니다.\n\n계속하려면 [다음]을, 설치를 종료하려면 [취소]를 "
        u"클릭하십시오.",
        /* lblLicense */ u"사용권 계약",
        /* lblLicenseTip */ u"계속하기 전에 다음 중요 정보를 읽어 주십시오.",
        /* lblAgreement */
        u"계약 조건에 동의하면 [동의함]을 클릭하여 계속하십시오. {D}을(를) 설치하려면 계약에 동의해야 합니다.",
        /* lblFolder */ u"설치 위치 선택",
        /* lblFolderTip */ u"{D}을(를) 어디에 설치하시겠습니까?",
        /* lblSetupFolder */
        u"{D} {V}을(를) 다음 폴더에 설치합니다.\n\n계속하려면 [설치]를, 다른 폴더를 선택하려면 "
        u"[찾아보기]를 클릭하십시오.",
        /* gbFolder */ u"대상 폴더",
        /* btnBrowse */ u"찾아보기(&R)...",
        /* lblNeedSize */ u"필요한 공간: {S}",
        /* chkSCOnDesktop */ u"바탕 화면 아이콘 만들기",
        /* chkSCOnQuick */ u"빠른 실행 아이콘 만들기",
        /* lblComplete */ u"{D} 설치 마법사 완료",
        /* lblClose */
        u"컴퓨터에 {D} {V} 설치를 완료했습니다.\n\n[마침]을 클릭하여 마법사를 닫으십시오.",
        /* chkRunOnExit */ u"{D} 실행",
    },
    .Uninst = {
        /* Caption */ u"제거 - {D}",
        /* Confirm */ u"{D} 및 모든 구성 요소를 완전히 제거하시겠습니까?",
        /* Running */ u"{D}이(가) 실행 중입니다. 프로그램을 닫은 후 다시 제거하십시오.",
        /* NotInstalledHere */ u"이 제거 프로그램은 {D} 설치에 속하지 않습니다. 아무것도 제거되지 않았습니다.",
        /* Done */ u"{D}이(가) 컴퓨터에서 제거되었습니다.",
        /* DoneAtRestart */
        u"{D}이(가) 컴퓨터에서 제거되었습니다. 다음 파일은 사용 중이므로 Windows를 다시 시작할 때 "
        u"제거됩니다:\n\n",
        /* AnotherRuns */ u"{D}의 다른 제거 작업이 실행 중입니다. 아무것도 제거되지 않았습니다.",
        /* Incomplete */ u"{D}을(를) 완전히 제거하지 못했습니다. 제거하지 못한 항목은 다음과 같습니다:\n\n",
        /* InUse */ u"다음 파일은 사용 중이므로 Windows를 다시 시작할 때 제거됩니다:\n\n",
        /* Kept */ u"다음 항목은 설치 후 변경되거나 교체되었으므로 그대로 두었습니다:\n\n",
    },
    .RunningProgram = u"{D}이(가) 실행 중입니다. 먼저 프로그램을 닫으십시오.",
    .RunningProgramCaption = u"설치",
    .UnsafeDllSearch = u"이 프로그램을 관리자 권한으로 안전하게 실행하려면 Windows 업데이트(KB2533623)가 필요합니다.",
    .AnotherSetup = u"{D}의 다른 설치 프로그램이 실행 중입니다.",
    .BadSwitch = u"알 수 없는 명령줄 스위치입니다(사용 가능한 스위치: /S /P /LOG=파일 /D=폴더): ",
    .Installing = u"{D} 설치 중...",
    .TakeOverFolder =
        u"관리자가 아닌 사용자도 '{D}' 폴더를 변경할 수 있으므로 이 폴더에 설치된 프로그램이 교체될 수 "
        u"있습니다.\n\n관리자만 이 폴더를 변경할 수 있도록 설정하고 계속하시겠습니까?",
    .UntrustedFolder =
        u"관리자가 아닌 사용자도 '{D}' 폴더를 변경할 수 있으므로 이 폴더에 설치된 프로그램이 교체될 수 "
        u"있습니다. 다른 폴더를 선택하십시오.",
    .ForAllUsers = u"모든 사용자용으로 설치(관리자 권한 필요)(&A)",
    .ForMeOnly = u"현재 사용자용으로만 설치(&M)",
};

}  // namespace stp
