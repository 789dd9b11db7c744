// Turkish: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

// All ten Uninst entries are set by position, in the order Caption, Confirm, Running,
// NotInstalledHere, Done, DoneAtRestart, AnotherRuns, Incomplete, InUse, Kept. Inserting or
// dropping one line would shift every later text into the wrong message without any compiler
// error, as long as the count still fits. The access key letters here are Turkish characters taken
// from the words: "G&eri" marks e, and CaptionNext "&İleri >" marks the dotted capital İ.
// TakeOverFolder and UntrustedFolder start with an escaped \"{D}\".
extern const LanguageTexts kTurkishTexts = {
    .Wizard = {
        /* Caption */ u"Kurulum - {D}",
        /* CaptionBack */ u"< G&eri",
        /* CaptionNext */ u"&İleri >",
        /* CaptionCancel */ u"İptal",
        /* CaptionAgree */ u"&Kabul Et",
        /* CaptionInstall */ u"&Kur",
        /* CaptionFinish */ u"&Son",
        /* MsgFolderFailed */ u"Hedef klasör oluşturulamadı. Lütfen başka bir klasör seçin.",
        /* MsgExtractFailed */
        u"Dosyalar hedef klasöre çıkarılırken bir hata oluştu.\n\n"
        u"Bu programın eski bir sürümü çalışıyor mu? Çalışıyorsa kapatın ve yeniden Kur düğmesine tıklayın.",
        /* BrowseTitle */ u"Bir klasör seçin veya yeni bir klasör oluşturun:",
        /* FreeSizePrefix */ u"Kullanılabilir alan: ",
    },
    .Components = {
        /* lblWelcome */ u"{D} {V} Kurulum Sihirbazına Hoş Geldiniz",
        /* lblWillInstall */
        u"Bu sihirbaz bilgisayarınıza {D} {V} programını kuracak.\n\n"
        u"Devam etmek için İleri'ye, kurulumdan çıkmak için İptal'e tıklayın.",
        /* lblLicense */ u"Lisans Sözleşmesi",
        /* lblLicenseTip */ u"Devam etmeden önce lütfen aşağıdaki önemli bilgileri okuyun.",
        /* lblAgreement */
        u"Sözleşmenin koşullarını kabul ediyorsanız devam etmek için Kabul Et düğmesine tıklayın. "
        u"{D} programını kurmak için sözleşmeyi kabul etmeniz gerekir.",
        /* lblFolder */ u"Hedef Konumunu Seçin",
        /* lblFolderTip */ u"{D} nereye kurulsun?",
        /* lblSetupFolder */
        u"Kurulum, {D} {V} programını aşağıdaki klasöre kuracak.\n\n"
        u"Devam etmek için İleri'ye tıklayın. Başka bir klasör seçmek istiyorsanız Gözat'a tıklayın.",
        /* gbFolder */ u"Hedef Klasör",
        /* btnBrowse */ u"&Gözat...",
        /* lblNeedSize */ u"Gereken alan: {S}",
        /* chkSCOnDesktop */ u"Masaüstü simgesi oluştur",
        /* chkSCOnQuick */ u"Hızlı Başlat simgesi oluştur",
        /* lblComplete */ u"{D} Kurulum Sihirbazı Tamamlanıyor",
        /* lblClose */
        u"Kurulum, {D} {V} programını bilgisayarınıza kurmayı tamamladı.\n\n"
        u"Sihirbazı kapatmak için Son'a tıklayın.",
        /* chkRunOnExit */ u"{D} programını çalıştır",
    },
    .Uninst = {
        /* Caption */ u"Kaldırma - {D}",
        /* Confirm */ u"{D} ve tüm bileşenlerini tamamen kaldırmak istediğinizden emin misiniz?",
        /* Running */ u"{D} çalışıyor. Lütfen programı kapatın ve kaldırma işlemini yeniden başlatın.",
        /* NotInstalledHere */ u"Bu kaldırma programı bir {D} kurulumuna ait değil; hiçbir şey kaldırılmadı.",
        /* Done */ u"{D} bilgisayarınızdan başarıyla kaldırıldı.",
        /* DoneAtRestart */
        u"{D} bilgisayarınızdan kaldırıldı. Aşağıdaki dosyalar kullanımda; Windows yeniden başlatıldığında "
        u"kaldırılacaklar:\n\n",
        /* AnotherRuns */ u"{D} için başka bir kaldırma işlemi çalışıyor; hiçbir şey kaldırılmadı.",
        /* Incomplete */ u"{D} tamamen kaldırılamadı. Aşağıdaki öğeler kaldırılamadı:\n\n",
        /* InUse */ u"Aşağıdaki dosyalar kullanımda; Windows yeniden başlatıldığında kaldırılacaklar:\n\n",
        /* Kept */ u"Aşağıdaki öğeler kurulumdan sonra değiştirildiği ya da üzerine yazıldığı için korundu:\n\n",
    },
    .RunningProgram = u"{D} çalışıyor. Lütfen önce programı kapatın.",
    .RunningProgramCaption = u"Kurulum",
    .UnsafeDllSearch =
        u"Bu programın yönetici olarak güvenle çalışabilmesi için bir Windows güncelleştirmesi (KB2533623) gerekiyor.",
    .AnotherSetup = u"{D} için başka bir kurulum çalışıyor.",
    .BadSwitch = u"Bilinmeyen komut satırı anahtarı (geçerli anahtarlar: /S /P /LOG=dosya /D=klasör): ",
    .Installing = u"{D} kuruluyor...",
    .TakeOverFolder =
        u"\"{D}\" klasörünü yöneticiler dışındaki kullanıcılar da değiştirebilir; bu nedenle oraya kurulan programlar "
        u"başkalarıyla değiştirilebilir.\n\nBu klasörü yalnızca yöneticiler değiştirebilsin ve devam edilsin mi?",
    .UntrustedFolder =
        u"\"{D}\" klasörünü yöneticiler dışındaki kullanıcılar da değiştirebilir; bu nedenle oraya kurulan programlar "
        u"başkalarıyla değiştirilebilir. Lütfen başka bir klasör seçin.",
    .ForAllUsers = u"&Tüm kullanıcılar için kur (yönetici izni gerekir)",
    .ForMeOnly = u"&Yalnızca benim için kur",
};

}  // namespace stp
