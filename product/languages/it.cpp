// Italian: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

extern const LanguageTexts kItalianTexts = {
    .Wizard = {
        /* Caption */ u"Installazione di {D}",
        /* CaptionBack */ u"< &Indietro",
        /* CaptionNext */ u"&Avanti >",
        /* CaptionCancel */ u"Annulla",
        /* CaptionAgree */ u"&Accetto",
        /* CaptionInstall */ u"I&nstalla",
        /* CaptionFinish */ u"&Fine",
        /* MsgFolderFailed */ u"Impossibile creare la cartella di destinazione. Selezionare un'altra cartella.",
        /* MsgExtractFailed */
        u"Si è verificato un errore durante l'estrazione dei file nella cartella di destinazione.\n\n"
        u"È in esecuzione una versione precedente di questo programma? In tal caso, chiuderla e fare di nuovo clic "
        u"su Installa.",
        /* BrowseTitle */ u"Selezionare una cartella o crearne una nuova:",
        /* FreeSizePrefix */ u"Spazio disponibile: ",
    },
    .Components = {
        /* lblWelcome */ u"Benvenuti nell'Installazione guidata di {D} {V}",
        /* lblWillInstall */
        u"Questa procedura installerà {D} {V} nel computer.\n\nFare clic su Avanti per continuare o su Annulla per "
        u"uscire dall'installazione.",
        /* lblLicense */ u"Contratto di licenza",
        /* lblLicenseTip */ u"Leggere le seguenti informazioni importanti prima di continuare.",
        /* lblAgreement */
        u"Se si accettano le condizioni del contratto, fare clic su Accetto per continuare. "
        u"Per installare {D} è necessario accettare il contratto.",
        /* lblFolder */ u"Selezione del percorso di destinazione",
        /* lblFolderTip */ u"Dove si desidera installare {D}?",
        /* lblSetupFolder */
        u"Il programma di installazione installerà {D} {V} nella cartella seguente.\n\nPer continuare, fare clic su "
        u"Avanti. Per selezionare una cartella diversa, fare clic su Sfoglia.",
        /* gbFolder */ u"Cartella di destinazione",
        /* btnBrowse */ u"&Sfoglia...",
        /* lblNeedSize */ u"Spazio richiesto: {S}",
        /* chkSCOnDesktop */ u"Crea un'icona sul desktop",
        /* chkSCOnQuick */ u"Crea un'icona in Avvio veloce",
        /* lblComplete */ u"Completamento dell'Installazione guidata di {D}",
        /* lblClose */
        u"L'installazione di {D} {V} nel computer è stata completata.\n\nFare clic su Fine per chiudere la procedura "
        u"guidata.",
        /* chkRunOnExit */ u"Avvia {D}",
    },
    .Uninst = {
        /* Caption */ u"Disinstallazione di {D}",
        /* Confirm */ u"Rimuovere completamente {D} e tutti i relativi componenti?",
        /* Running */ u"{D} è in esecuzione. Chiuderlo, quindi ripetere la disinstallazione.",
        /* NotInstalledHere */
        u"Questo programma di disinstallazione non appartiene a un'installazione di {D}; non è stato rimosso nulla.",
        /* Done */ u"{D} è stato rimosso correttamente dal computer.",
        /* DoneAtRestart */
        u"{D} è stato rimosso dal computer. I file seguenti sono in uso e verranno rimossi al riavvio di "
        u"Windows:\n\n",
        /* AnotherRuns */ u"È già in corso un'altra disinstallazione di {D}; non è stato rimosso nulla.",
        /* Incomplete */
        u"Impossibile rimuovere completamente {D}. Non è stato possibile rimuovere gli elementi seguenti:\n\n",
        /* InUse */ u"I file seguenti sono in uso e verranno rimossi al riavvio di Windows:\n\n",
        /* Kept */
        u"Gli elementi seguenti sono stati modificati o sostituiti dopo l'installazione, quindi sono stati "
        u"mantenuti:\n\n",
    },
    .RunningProgram = u"{D} è in esecuzione. Chiuderlo prima di continuare.",
    .RunningProgramCaption = u"Installazione",
    .UnsafeDllSearch =
        u"Questo programma richiede un aggiornamento di Windows (KB2533623) per essere eseguito in modo sicuro come "
        u"amministratore.",
    .AnotherSetup = u"È già in corso un'altra installazione di {D}.",
    .BadSwitch = u"Opzione sconosciuta (opzioni valide: /S /P /LOG=file /D=cartella): ",
    .Installing = u"Installazione di {D} in corso...",
    .TakeOverFolder =
        u"Anche utenti diversi dagli amministratori possono modificare la cartella \"{D}\", quindi i programmi "
        u"installati al suo interno potrebbero essere sostituiti.\n\nConsentire la modifica di questa cartella solo "
        u"agli amministratori e continuare?",
    .UntrustedFolder =
        u"Anche utenti diversi dagli amministratori possono modificare la cartella \"{D}\", quindi i programmi "
        u"installati al suo interno potrebbero essere sostituiti. Scegliere un'altra cartella.",
    .ForAllUsers = u"Installa per &tutti gli utenti (richiede i privilegi di amministratore)",
    .ForMeOnly = u"Installa solo per &me",
};

}  // namespace stp
