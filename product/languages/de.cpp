// German: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

extern const LanguageTexts kGermanTexts = {
    .Wizard = {
        /* Caption */ u"Setup - {D}",
        /* CaptionBack */ u"< &Zurück",
        /* CaptionNext */ u"&Weiter >",
        /* CaptionCancel */ u"Abbrechen",
        /* CaptionAgree */ u"&Annehmen",
        /* CaptionInstall */ u"&Installieren",
        /* CaptionFinish */ u"&Fertig stellen",
        /* MsgFolderFailed */ u"Der Zielordner konnte nicht erstellt werden. Bitte wählen Sie einen anderen Ordner.",
        /* MsgExtractFailed */
        u"Beim Entpacken der Dateien in den Zielordner ist ein Fehler aufgetreten.\n\n"
        u"Wird noch eine ältere Version dieses Programms ausgeführt? Falls ja, schließen Sie sie und klicken Sie "
        u"erneut auf „Installieren“.",
        /* BrowseTitle */ u"Wählen Sie einen Ordner aus oder erstellen Sie einen neuen:",
        /* FreeSizePrefix */ u"Verfügbarer Speicherplatz: ",
    },
    .Components = {
        /* lblWelcome */ u"Willkommen beim Setup-Assistenten für {D} {V}",
        /* lblWillInstall */
        u"Dieser Assistent installiert {D} {V} auf Ihrem Computer.\n\nKlicken Sie auf „Weiter“, um fortzufahren, "
        u"oder auf „Abbrechen“, um das Setup zu beenden.",
        /* lblLicense */ u"Lizenzvereinbarung",
        /* lblLicenseTip */ u"Bitte lesen Sie die folgenden wichtigen Informationen, bevor Sie fortfahren.",
        /* lblAgreement */
        u"Wenn Sie die Bedingungen akzeptieren, klicken Sie auf „Annehmen“, um fortzufahren. "
        u"Sie müssen die Vereinbarung annehmen, um {D} installieren zu können.",
        /* lblFolder */ u"Zielordner auswählen",
        /* lblFolderTip */ u"Wohin soll {D} installiert werden?",
        /* lblSetupFolder */
        u"Das Setup installiert {D} {V} in den folgenden Ordner.\n\nKlicken Sie auf „Installieren“ oder wählen Sie "
        u"mit „Durchsuchen“ ein anderes Ziel.",
        /* gbFolder */ u"Zielordner",
        /* btnBrowse */ u"&Durchsuchen",
        /* lblNeedSize */ u"Benötigter Speicherplatz: {S}",
        /* chkSCOnDesktop */ u"Desktopsymbol erstellen",
        /* chkSCOnQuick */ u"Schnellstartsymbol erstellen",
        /* lblComplete */ u"Fertigstellen des Setup-Assistenten für {D}",
        /* lblClose */
        u"Das Setup hat die Installation von {D} {V} auf Ihrem Computer abgeschlossen.\n\nKlicken Sie auf "
        u"„Fertig stellen“, um das Setup zu beenden.",
        /* chkRunOnExit */ u"{D} starten",
    },
    .Uninst = {
        /* Caption */ u"Deinstallation - {D}",
        /* Confirm */ u"Möchten Sie {D} und alle zugehörigen Komponenten wirklich vollständig entfernen?",
        /* Running */
        u"{D} wird gerade ausgeführt. Bitte schließen Sie das Programm und starten Sie die Deinstallation erneut.",
        /* NotInstalledHere */
        u"Dieses Deinstallationsprogramm gehört zu keiner Installation von {D}. Es wurde nichts entfernt.",
        /* Done */ u"{D} wurde erfolgreich von Ihrem Computer entfernt.",
        /* DoneAtRestart */
        u"{D} wurde von Ihrem Computer entfernt. Die folgenden Dateien werden noch verwendet und beim nächsten "
        u"Neustart von Windows entfernt:\n\n",
        /* AnotherRuns */ u"Eine andere Deinstallation von {D} wird bereits ausgeführt. Es wurde nichts entfernt.",
        /* Incomplete */
        u"{D} konnte nicht vollständig entfernt werden. Folgendes konnte nicht entfernt werden:\n\n",
        /* InUse */ u"Die folgenden Dateien werden noch verwendet und beim nächsten Neustart von Windows entfernt:\n\n",
        /* Kept */
        u"Folgendes wurde nach der Installation geändert oder ersetzt und deshalb beibehalten:\n\n",
    },
    .RunningProgram = u"{D} wird gerade ausgeführt. Bitte schließen Sie das Programm zuerst.",
    .RunningProgramCaption = u"Setup",
    .UnsafeDllSearch =
        u"Dieses Programm benötigt ein Windows-Update (KB2533623), um sicher als Administrator ausgeführt zu werden.",
    .AnotherSetup = u"Ein anderes Setup von {D} wird bereits ausgeführt.",
    .BadSwitch = u"Unbekannter Parameter (bekannt sind: /S /P /LOG=Datei /D=Ordner): ",
    .Installing = u"{D} wird installiert...",
    .TakeOverFolder =
        u"Nicht nur Administratoren, sondern auch andere Benutzer können den Ordner „{D}“ ändern; die dort "
        u"installierten Programme könnten also ersetzt werden.\n\nÄnderungen an diesem Ordner nur Administratoren "
        u"erlauben und fortfahren?",
    .UntrustedFolder =
        u"Nicht nur Administratoren, sondern auch andere Benutzer können den Ordner „{D}“ ändern; die dort "
        u"installierten Programme könnten also ersetzt werden. Bitte wählen Sie einen anderen Ordner.",
    .ForAllUsers = u"Für &alle Benutzer installieren (erfordert Administratorrechte)",
    .ForMeOnly = u"Nur für &mich installieren",
};

}  // namespace stp
