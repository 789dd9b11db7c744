// English: the wizard's, the uninstaller's and the messages' texts.
#include "product/Languages.h"

namespace stp {

namespace {

using L = AgreementLineFor;

const AgreementLine kEnglishAgreement[] = {
    {L::All, u"End User License Agreement"},
    {L::All, u""},
    {L::All,
     u"Please read the following terms and conditions carefully before using{D}. Use of this software "
     u"indicates you accept the terms of this license agreement and warranty."},
    {L::All, u""},
    {L::All, u"1. Disclaimer of Warranty"},
    {L::All, u""},
    {L::All,
     u"{D} (this software) is provided \"as-is\" and without warranty of any kind, express, implied or "
     u"otherwise, including without limitation, any warranty of merchantability or fitness for a particular "
     u"purpose."},
    {L::All, u""},
    {L::All, u""},
    {L::All, u""},
    {L::All, u"2. License"},
    {L::All, u""},
    {L::Freeware, u"This software is freeware, you can unrestricted use of it."},
    {L::Freeware, u""},
    {L::Freeware,
     u"But without the permission from the author of this software, this software may not be used for "
     u"any commercial purposes, in any form."},
    {L::Shareware, u""},
    {L::Shareware, u""},
    {L::Shareware, u""},
    {L::All, u""},
    {L::All, u"3. Restrictions on Use"},
    {L::All, u""},
    {L::All, u""},
    {L::All, u""},
    {L::All, u""},
    {L::All, u"{C}"},
};

}  // namespace

extern const LanguageTexts kEnglishTexts = {
    .Wizard = {
        /* Caption */ u"Setup - {D}",
        /* CaptionBack */ u"< &Back",
        /* CaptionNext */ u"&Next >",
        /* CaptionCancel */ u"Cancel",
        /* CaptionAgree */ u"I &Agree",
        /* CaptionInstall */ u"&Install",
        /* CaptionFinish */ u"&Finish",
        /* MsgFolderFailed */ u"Destination folder can't be created, need to select another folder.",
        /* MsgExtractFailed */
        u"An error occurred extracting files to the destination folder.\n\n"
        u"Whether you're running an older version of this software? If yes, please close it and then click Install.",
        /* BrowseTitle */ u"Select or create a new folder:",
        /* FreeSizePrefix */ u"Space available: ",
    },
    .Components = {
        /* lblWelcome */ u"Welcome to the {D} {V} Setup Wizard",
        /* lblWillInstall */
        u"This will install {D} {V} on your computer.\n\nClick Next to continue, or Cancel to exit Setup.",
        /* lblLicense */ u"License Agreement",
        /* lblLicenseTip */ u"Please read the following important infomation before continuing.",
        /* lblAgreement */
        u"If you accept the terms of the agreement, click I Agree to continue. "
        u"You must accept the agreement to install {D}.",
        /* lblFolder */ u"Select Destination Location",
        /* lblFolderTip */ u"Where should {D} be installed?",
        /* lblSetupFolder */
        u"Setup will install {D} {V} into the following folder.\n\nTo continue, click Next. If you would like to "
        u"select a different folder, click Browse.",
        /* gbFolder */ u"Destination Folder",
        /* btnBrowse */ u"&Browse...",
        /* lblNeedSize */ u"Space required: {S}",
        /* chkSCOnDesktop */ u"Create a desktop icon",
        /* chkSCOnQuick */ u"Create a Quick Launch icon",
        /* lblComplete */ u"Completing the {D} Setup Wizard",
        /* lblClose */ u"Setup has finished installing {D} {V} on your computer.\n\nClick Finish to close this wizard.",
        /* chkRunOnExit */ u"Launch {D}",
    },
    .Uninst = {
        /* Caption */ u"Uninstall - {D}",
        /* Confirm */ u"Are you sure you want to completely remove {D} and all of its components?",
        /* Running */ u"{D} is running. Please close it, then uninstall again.",
        /* NotInstalledHere */ u"This uninstaller does not belong to an installation of {D}; nothing was removed.",
        /* Done */ u"{D} was successfully removed from your computer.",
        /* DoneAtRestart */
        u"{D} was removed from your computer. These files are in use and will be removed when you restart "
        u"Windows:\n\n",
        /* AnotherRuns */ u"Another uninstall of {D} is running; nothing was removed.",
        /* Incomplete */ u"{D} could not be removed completely. These could not be removed:\n\n",
        /* InUse */ u"These files are in use and will be removed when you restart Windows:\n\n",
        /* Kept */ u"These were changed or replaced after they were installed, so they were kept:\n\n",
    },
    .RunningProgram = u"{D} program is running, please close it first.",
    .RunningProgramCaption = u"Setup",
    .UnsafeDllSearch = u"This program needs a Windows update (KB2533623) to run safely as administrator.",
    .AnotherSetup = u"Another setup of {D} is running.",
    .BadSwitch = u"This switch is not known (known: /S /P /LOG=file /D=folder): ",
    .Installing = u"Installing {D}...",
    .TakeOverFolder =
        u"Users other than administrators can change the folder \"{D}\", so the programs installed there could be "
        u"replaced.\n\nAllow only administrators to change this folder, and continue?",
    .UntrustedFolder =
        u"Users other than administrators can change the folder \"{D}\", so the programs installed there could be "
        u"replaced. Please choose another folder.",
    .ForAllUsers = u"Install for &all users (needs administrator rights)",
    .ForMeOnly = u"Install only for &me",
    .Agreement = kEnglishAgreement,
    .AgreementSize = std::size(kEnglishAgreement),
};

}  // namespace stp
