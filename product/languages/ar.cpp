// Arabic: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

extern const LanguageTexts kArabicTexts = {
    .Wizard = {
        /* Caption */ u"إعداد - {D}",
        /* CaptionBack */ u"< ال&سابق",
        /* CaptionNext */ u"ال&تالي >",
        /* CaptionCancel */ u"إلغاء الأمر",
        /* CaptionAgree */ u"&أوافق",
        /* CaptionInstall */ u"ت&ثبيت",
        /* CaptionFinish */ u"&إنهاء",
        /* MsgFolderFailed */ u"تعذر إنشاء مجلد الوجهة. الرجاء تحديد مجلد آخر.",
        /* MsgExtractFailed */
        u"حدث خطأ أثناء استخراج الملفات إلى مجلد الوجهة.\n\n"
        u"هل هناك إصدار أقدم من هذا البرنامج قيد التشغيل؟ إذا كان الأمر كذلك، فأغلقه ثم انقر فوق «تثبيت» مرة أخرى.",
        /* BrowseTitle */ u"حدد مجلداً أو أنشئ مجلداً جديداً:",
        /* FreeSizePrefix */ u"المساحة المتوفرة: ",
    },
    .Components = {
        /* lblWelcome */ u"مرحباً بك في معالج إعداد {D} {V}",
        /* lblWillInstall */
        u"سيقوم هذا المعالج بتثبيت {D} {V} على الكمبيوتر.\n\nانقر فوق «التالي» للمتابعة، أو فوق «إلغاء الأمر» "
        u"للخروج من الإعداد.",
        /* lblLicense */ u"اتفاقية الترخيص",
        /* lblLicenseTip */ u"الرجاء قراءة المعلومات المهمة التالية قبل المتابعة.",
        /* lblAgreement */
        u"إذا كنت تقبل بنود الاتفاقية، فانقر فوق «أوافق» للمتابعة. يجب قبول الاتفاقية لتثبيت {D}.",
        /* lblFolder */ u"تحديد موقع الوجهة",
        /* lblFolderTip */ u"أين تريد تثبيت {D}؟",
        /* lblSetupFolder */
        u"سيقوم الإعداد بتثبيت {D} {V} في المجلد التالي.\n\nللمتابعة، انقر فوق «تثبيت». لتحديد مجلد آخر، انقر "
        u"فوق «استعراض».",
        /* gbFolder */ u"مجلد الوجهة",
        /* btnBrowse */ u"است&عراض...",
        /* lblNeedSize */ u"المساحة المطلوبة: {S}",
        /* chkSCOnDesktop */ u"رمز على سطح المكتب",
        /* chkSCOnQuick */ u"رمز في شريط التشغيل السريع",
        /* lblComplete */ u"إكمال معالج إعداد {D}",
        /* lblClose */ u"انتهى الإعداد من تثبيت {D} {V} على الكمبيوتر.\n\nانقر فوق «إنهاء» لإغلاق هذا المعالج.",
        /* chkRunOnExit */ u"تشغيل {D}",
    },
    .Uninst = {
        /* Caption */ u"إلغاء التثبيت - {D}",
        /* Confirm */ u"هل تريد بالتأكيد إزالة {D} وكافة مكوناته بالكامل؟",
        /* Running */ u"البرنامج {D} قيد التشغيل. الرجاء إغلاقه، ثم إعادة محاولة إلغاء التثبيت.",
        /* NotInstalledHere */ u"لا ينتمي برنامج إلغاء التثبيت هذا إلى أي تثبيت لـ {D}؛ لم تتم إزالة أي شيء.",
        /* Done */ u"تمت إزالة {D} من الكمبيوتر بنجاح.",
        /* DoneAtRestart */
        u"تمت إزالة {D} من الكمبيوتر. الملفات التالية قيد الاستخدام وستتم إزالتها عند إعادة تشغيل Windows:\n\n",
        /* AnotherRuns */ u"هناك عملية أخرى لإلغاء تثبيت {D} قيد التشغيل؛ لم تتم إزالة أي شيء.",
        /* Incomplete */ u"تعذرت إزالة {D} بالكامل. تعذرت إزالة العناصر التالية:\n\n",
        /* InUse */ u"الملفات التالية قيد الاستخدام وستتم إزالتها عند إعادة تشغيل Windows:\n\n",
        /* Kept */ u"تم تغيير العناصر التالية أو استبدالها بعد تثبيتها، لذا تم الاحتفاظ بها:\n\n",
    },
    .RunningProgram = u"البرنامج {D} قيد التشغيل. الرجاء إغلاقه أولاً.",
    .RunningProgramCaption = u"الإعداد",
    .UnsafeDllSearch = u"يحتاج هذا البرنامج إلى تحديث Windows رقم KB2533623 ليعمل بأمان كمسؤول.",
    .AnotherSetup = u"هناك عملية إعداد أخرى لـ {D} قيد التشغيل.",
    // The switches read left to right inside the right-to-left line (\u202a...\u202c), and so does the
    // switch that follows (the last \u202a); \u200f keeps "): " with the Arabic.
    .BadSwitch = u"هذا المفتاح غير معروف (المفاتيح المعروفة: \u202a/S /P /LOG=ملف /D=مجلد\u202c\u200f): \u202a",
    .Installing = u"جارٍ تثبيت {D}...",
    .TakeOverFolder =
        u"يمكن لمستخدمين من غير المسؤولين تغيير المجلد «{D}»، لذا قد يتم استبدال البرامج المثبتة فيه.\n\n"
        u"هل تريد السماح للمسؤولين فقط بتغيير هذا المجلد والمتابعة؟",
    .UntrustedFolder =
        u"يمكن لمستخدمين من غير المسؤولين تغيير المجلد «{D}»، لذا قد يتم استبدال البرامج المثبتة فيه. الرجاء "
        u"اختيار مجلد آخر.",
};

}  // namespace stp
