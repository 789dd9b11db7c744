// Polish: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

// Some texts end in a space because other text is joined straight after them. FreeSizePrefix is
// "Dostępne miejsce: " and BadSwitch ends in "folder): ". So appending the text "12 MB" to
// FreeSizePrefix gives "Dostępne miejsce: 12 MB", and trimming that trailing space would run the
// two together. ForAllUsers marks u in "&użytkowników", so that access key is a Polish letter
// chosen from the word itself. The lblSetupFolder text tells the user to click Dalej, not
// Instaluj, even though it is the same field as in the other tables. The field is still
// positional, so only its wording differs.
extern const LanguageTexts kPolishTexts = {
    .Wizard = {
        /* Caption */ u"Instalacja - {D}",
        /* CaptionBack */ u"< &Wstecz",
        /* CaptionNext */ u"&Dalej >",
        /* CaptionCancel */ u"Anuluj",
        /* CaptionAgree */ u"&Zgadzam się",
        /* CaptionInstall */ u"&Instaluj",
        /* CaptionFinish */ u"&Zakończ",
        /* MsgFolderFailed */ u"Nie można utworzyć folderu docelowego. Wybierz inny folder.",
        /* MsgExtractFailed */
        u"Wystąpił błąd podczas wypakowywania plików do folderu docelowego.\n\n"
        u"Czy jest uruchomiona starsza wersja tego programu? Jeśli tak, zamknij ją i ponownie kliknij Instaluj.",
        /* BrowseTitle */ u"Wybierz folder lub utwórz nowy:",
        /* FreeSizePrefix */ u"Dostępne miejsce: ",
    },
    .Components = {
        /* lblWelcome */ u"Witamy w kreatorze instalacji {D} {V}",
        /* lblWillInstall */
        u"Ten kreator zainstaluje program {D} {V} na tym komputerze.\n\n"
        u"Kliknij Dalej, aby kontynuować, lub Anuluj, aby zamknąć instalator.",
        /* lblLicense */ u"Umowa licencyjna",
        /* lblLicenseTip */ u"Przed kontynuowaniem przeczytaj poniższe ważne informacje.",
        /* lblAgreement */
        u"Jeśli akceptujesz warunki umowy, kliknij Zgadzam się, aby kontynuować. "
        u"Aby zainstalować program {D}, musisz zaakceptować umowę.",
        /* lblFolder */ u"Wybierz lokalizację docelową",
        /* lblFolderTip */ u"Gdzie ma zostać zainstalowany program {D}?",
        /* lblSetupFolder */
        u"Instalator zainstaluje program {D} {V} w poniższym folderze.\n\n"
        u"Kliknij Dalej, aby kontynuować. Jeśli chcesz wybrać inny folder, kliknij Przeglądaj.",
        /* gbFolder */ u"Folder docelowy",
        /* btnBrowse */ u"&Przeglądaj...",
        /* lblNeedSize */ u"Wymagane miejsce: {S}",
        /* chkSCOnDesktop */ u"Utwórz ikonę na pulpicie",
        /* chkSCOnQuick */ u"Utwórz ikonę na pasku Szybkie uruchamianie",
        /* lblComplete */ u"Kończenie pracy kreatora instalacji {D}",
        /* lblClose */
        u"Instalator zakończył instalowanie programu {D} {V} na tym komputerze.\n\n"
        u"Kliknij Zakończ, aby zamknąć kreatora.",
        /* chkRunOnExit */ u"Uruchom program {D}",
    },
    .Uninst = {
        /* Caption */ u"Dezinstalacja - {D}",
        /* Confirm */ u"Czy na pewno chcesz całkowicie usunąć program {D} i wszystkie jego składniki?",
        /* Running */ u"Program {D} jest uruchomiony. Zamknij go, a następnie ponownie uruchom dezinstalację.",
        /* NotInstalledHere */ u"Ten dezinstalator nie należy do instalacji programu {D}; niczego nie usunięto.",
        /* Done */ u"Program {D} został pomyślnie usunięty z tego komputera.",
        /* DoneAtRestart */
        u"Program {D} został usunięty z tego komputera. Poniższe pliki są w użyciu i zostaną usunięte po ponownym "
        u"uruchomieniu systemu Windows:\n\n",
        /* AnotherRuns */ u"Trwa już inna dezinstalacja programu {D}; niczego nie usunięto.",
        /* Incomplete */
        u"Nie udało się całkowicie usunąć programu {D}. Nie udało się usunąć następujących elementów:\n\n",
        /* InUse */ u"Poniższe pliki są w użyciu i zostaną usunięte po ponownym uruchomieniu systemu Windows:\n\n",
        /* Kept */ u"Poniższe elementy zostały zmienione lub zastąpione po instalacji, dlatego je zachowano:\n\n",
    },
    .RunningProgram = u"Program {D} jest uruchomiony. Najpierw go zamknij.",
    .RunningProgramCaption = u"Instalator",
    .UnsafeDllSearch =
        u"Aby bezpiecznie działać z uprawnieniami administratora, ten program wymaga aktualizacji systemu Windows "
        u"(KB2533623).",
    .AnotherSetup = u"Trwa już inna instalacja programu {D}.",
    .BadSwitch = u"Nieznany przełącznik wiersza polecenia (dostępne: /S /P /LOG=plik /D=folder): ",
    .Installing = u"Instalowanie programu {D}...",
    .TakeOverFolder =
        u"Folder „{D}” mogą zmieniać również użytkownicy niebędący administratorami, więc zainstalowane w nim "
        u"programy mogłyby zostać podmienione.\n\nCzy zezwolić na zmienianie tego folderu tylko administratorom "
        u"i kontynuować?",
    .UntrustedFolder =
        u"Folder „{D}” mogą zmieniać również użytkownicy niebędący administratorami, więc zainstalowane w nim "
        u"programy mogłyby zostać podmienione. Wybierz inny folder.",
    .ForAllUsers = u"Zainstaluj dla wszystkich &użytkowników (wymaga praw administratora)",
    .ForMeOnly = u"Zainstaluj tylko dla &mnie",
};

}  // namespace stp
