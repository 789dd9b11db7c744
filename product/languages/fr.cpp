// French: the wizard's, the uninstaller's and the messages' texts. \u00a0 is the no-break space French
// sets before : ; ? and inside « », so that no line breaks there.
#include "product/Languages.h"

namespace stp {

extern const LanguageTexts kFrenchTexts = {
    .Wizard = {
        /* Caption */ u"Installation - {D}",
        /* CaptionBack */ u"< &Précédent",
        /* CaptionNext */ u"&Suivant >",
        /* CaptionCancel */ u"Annuler",
        /* CaptionAgree */ u"J’&accepte",
        /* CaptionInstall */ u"&Installer",
        /* CaptionFinish */ u"&Terminer",
        /* MsgFolderFailed */ u"Impossible de créer le dossier de destination. Veuillez choisir un autre dossier.",
        /* MsgExtractFailed */
        u"Une erreur s’est produite lors de l’extraction des fichiers dans le dossier de destination.\n\n"
        u"Une ancienne version de ce programme est-elle en cours d’exécution\u00a0? Si c’est le cas, fermez-la, puis "
        u"cliquez de nouveau sur Installer.",
        /* BrowseTitle */ u"Sélectionnez un dossier ou créez-en un nouveau\u00a0:",
        /* FreeSizePrefix */ u"Espace disponible\u00a0: ",
    },
    .Components = {
        /* lblWelcome */ u"Bienvenue dans l’installation de {D} {V}",
        /* lblWillInstall */
        u"Cet assistant va installer {D} {V} sur votre ordinateur.\n\nCliquez sur Suivant pour continuer ou sur "
        u"Annuler pour quitter l’installation.",
        /* lblLicense */ u"Contrat de licence",
        /* lblLicenseTip */ u"Veuillez lire les informations importantes suivantes avant de continuer.",
        /* lblAgreement */
        u"Si vous acceptez les termes du contrat, cliquez sur J’accepte pour continuer. Vous devez accepter le "
        u"contrat pour installer {D}.",
        /* lblFolder */ u"Choisissez le dossier de destination",
        /* lblFolderTip */ u"Où voulez-vous installer {D}\u00a0?",
        /* lblSetupFolder */
        u"L’assistant va installer {D} {V} dans le dossier suivant.\n\nCliquez sur Installer pour continuer ou sur "
        u"Parcourir pour choisir un autre dossier.",
        /* gbFolder */ u"Dossier de destination",
        /* btnBrowse */ u"Pa&rcourir...",
        /* lblNeedSize */ u"Espace requis\u00a0: {S}",
        /* chkSCOnDesktop */ u"Icône sur le Bureau",
        /* chkSCOnQuick */ u"Icône dans Lancement rapide",
        /* lblComplete */ u"Fin de l’installation de {D}",
        /* lblClose */
        u"L’installation de {D} {V} sur votre ordinateur est terminée.\n\nCliquez sur Terminer pour fermer "
        u"l’assistant.",
        /* chkRunOnExit */ u"Lancer {D}",
    },
    .Uninst = {
        /* Caption */ u"Désinstallation - {D}",
        /* Confirm */ u"Voulez-vous vraiment supprimer complètement {D} et tous ses composants\u00a0?",
        /* Running */ u"{D} est en cours d’exécution. Fermez-le, puis relancez la désinstallation.",
        /* NotInstalledHere */
        u"Ce programme de désinstallation ne correspond à aucune installation de {D}\u00a0; rien n’a été supprimé.",
        /* Done */ u"{D} a été correctement supprimé de votre ordinateur.",
        /* DoneAtRestart */
        u"{D} a été supprimé de votre ordinateur. Les fichiers suivants sont en cours d’utilisation et seront "
        u"supprimés au prochain redémarrage de Windows\u00a0:\n\n",
        /* AnotherRuns */ u"Une autre désinstallation de {D} est en cours\u00a0; rien n’a été supprimé.",
        /* Incomplete */
        u"{D} n’a pas pu être entièrement supprimé. Les éléments suivants n’ont pas pu être supprimés\u00a0:\n\n",
        /* InUse */
        u"Les fichiers suivants sont en cours d’utilisation et seront supprimés au prochain redémarrage de "
        u"Windows\u00a0:\n\n",
        /* Kept */
        u"Les éléments suivants ont été modifiés ou remplacés après leur installation\u00a0; ils ont donc été "
        u"conservés\u00a0:\n\n",
    },
    .RunningProgram = u"{D} est en cours d’exécution. Veuillez d’abord le fermer.",
    .RunningProgramCaption = u"Installation",
    .UnsafeDllSearch =
        u"Ce programme nécessite une mise à jour de Windows (KB2533623) pour s’exécuter en toute sécurité en tant "
        u"qu’administrateur.",
    .AnotherSetup = u"Une autre installation de {D} est en cours.",
    .BadSwitch = u"Option inconnue (options reconnues\u00a0: /S /P /LOG=fichier /D=dossier)\u00a0: ",
    .Installing = u"Installation de {D}...",
    .TakeOverFolder =
        u"Des utilisateurs autres que les administrateurs peuvent modifier le dossier «\u00a0{D}\u00a0»\u00a0; les "
        u"programmes qui y sont installés pourraient donc être remplacés.\n\nAutoriser uniquement les "
        u"administrateurs à modifier ce dossier et continuer\u00a0?",
    .UntrustedFolder =
        u"Des utilisateurs autres que les administrateurs peuvent modifier le dossier «\u00a0{D}\u00a0»\u00a0; les "
        u"programmes qui y sont installés pourraient donc être remplacés. Veuillez choisir un autre dossier.",
    .ForAllUsers = u"Installer pour &tous les utilisateurs (droits d’administrateur requis)",
    .ForMeOnly = u"Installer uniquement pour &moi",
};

}  // namespace stp
