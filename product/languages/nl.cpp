// Dutch: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

// The access keys differ from other languages because each one must be a letter in the Dutch word.
// CaptionBack "< V&orige" marks o, and CaptionNext "&Volgende >" marks V, so Back and Next get
// different keys. ForAllUsers marks the a of "alle" and ForMeOnly the m of "mij". Those are the
// same A and M letters that the Japanese table writes as (&A) and (&M). TakeOverFolder and
// UntrustedFolder wrap {D} in typographic quotes “ ” rather than ASCII ", so they need no escaping
// inside the u"" literal. A literal & in a caption would have to be written as && to avoid being
// taken as a mnemonic marker.
extern const LanguageTexts kDutchTexts = {
    .Wizard = {
        /* Caption */ u"Setup - {D}",
        /* CaptionBack */ u"< V&orige",
        /* CaptionNext */ u"&Volgende >",
        /* CaptionCancel */ u"Annuleren",
        /* CaptionAgree */ u"&Akkoord",
        /* CaptionInstall */ u"&Installeren",
        /* CaptionFinish */ u"&Voltooien",
        /* MsgFolderFailed */ u"De doelmap kon niet worden gemaakt. Kies een andere map.",
        /* MsgExtractFailed */
        u"Er is een fout opgetreden bij het uitpakken van de bestanden naar de doelmap.\n\n"
        u"Is er nog een oudere versie van dit programma actief? Zo ja, sluit deze dan en klik opnieuw op "
        u"Installeren.",
        /* BrowseTitle */ u"Selecteer een map of maak een nieuwe map:",
        /* FreeSizePrefix */ u"Beschikbare ruimte: ",
    },
    .Components = {
        /* lblWelcome */ u"Welkom bij de installatiewizard van {D} {V}",
        /* lblWillInstall */
        u"Hiermee wordt {D} {V} op uw computer geïnstalleerd.\n\nKlik op Volgende om door te gaan of op Annuleren "
        u"om Setup af te sluiten.",
        /* lblLicense */ u"Licentieovereenkomst",
        /* lblLicenseTip */ u"Lees de volgende belangrijke informatie voordat u doorgaat.",
        /* lblAgreement */
        u"Als u de voorwaarden van de overeenkomst accepteert, klikt u op Akkoord om door te gaan. U moet de "
        u"overeenkomst accepteren om {D} te installeren.",
        /* lblFolder */ u"Doelmap kiezen",
        /* lblFolderTip */ u"Waar moet {D} worden geïnstalleerd?",
        /* lblSetupFolder */
        u"Setup installeert {D} {V} in de volgende map.\n\nKlik op Installeren om door te gaan of op Bladeren om "
        u"een andere map te kiezen.",
        /* gbFolder */ u"Doelmap",
        /* btnBrowse */ u"&Bladeren...",
        /* lblNeedSize */ u"Benodigde ruimte: {S}",
        /* chkSCOnDesktop */ u"Pictogram op bureaublad",
        /* chkSCOnQuick */ u"Pictogram in Snel starten",
        /* lblComplete */ u"De installatiewizard van {D} voltooien",
        /* lblClose */
        u"Setup heeft de installatie van {D} {V} op uw computer voltooid.\n\nKlik op Voltooien om deze wizard te "
        u"sluiten.",
        /* chkRunOnExit */ u"{D} starten",
    },
    .Uninst = {
        /* Caption */ u"Verwijderen - {D}",
        /* Confirm */ u"Weet u zeker dat u {D} en alle bijbehorende onderdelen volledig wilt verwijderen?",
        /* Running */ u"{D} is actief. Sluit het programma en start het verwijderen opnieuw.",
        /* NotInstalledHere */
        u"Dit verwijderprogramma hoort niet bij een installatie van {D}; er is niets verwijderd.",
        /* Done */ u"{D} is met succes van uw computer verwijderd.",
        /* DoneAtRestart */
        u"{D} is van uw computer verwijderd. De volgende bestanden zijn in gebruik en worden verwijderd wanneer u "
        u"Windows opnieuw opstart:\n\n",
        /* AnotherRuns */ u"Er wordt al een ander verwijderprogramma van {D} uitgevoerd; er is niets verwijderd.",
        /* Incomplete */ u"{D} kon niet volledig worden verwijderd. Het volgende kon niet worden verwijderd:\n\n",
        /* InUse */
        u"De volgende bestanden zijn in gebruik en worden verwijderd wanneer u Windows opnieuw opstart:\n\n",
        /* Kept */ u"Het volgende is na de installatie gewijzigd of vervangen en is daarom behouden:\n\n",
    },
    .RunningProgram = u"{D} is actief. Sluit het programma eerst af.",
    .RunningProgramCaption = u"Setup",
    .UnsafeDllSearch =
        u"Dit programma heeft een Windows-update (KB2533623) nodig om veilig als beheerder te worden uitgevoerd.",
    .AnotherSetup = u"Er wordt al een andere installatie van {D} uitgevoerd.",
    .BadSwitch = u"Deze parameter is onbekend (bekend: /S /P /LOG=bestand /D=map): ",
    .Installing = u"{D} wordt geïnstalleerd...",
    .TakeOverFolder =
        u"Ook andere gebruikers dan beheerders kunnen de map “{D}” wijzigen, waardoor de programma’s die daarin "
        u"zijn geïnstalleerd, kunnen worden vervangen.\n\nAlleen beheerders toestaan deze map te wijzigen en "
        u"doorgaan?",
    .UntrustedFolder =
        u"Ook andere gebruikers dan beheerders kunnen de map “{D}” wijzigen, waardoor de programma’s die daarin "
        u"zijn geïnstalleerd, kunnen worden vervangen. Kies een andere map.",
    .ForAllUsers = u"Installeren voor &alle gebruikers (vereist beheerdersrechten)",
    .ForMeOnly = u"Alleen voor &mij installeren",
};

}  // namespace stp
