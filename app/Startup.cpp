#include "app/Startup.h"

#include <windows.h>

#include <algorithm>

#include "app/Guard.h"
#include "app/Unattended.h"
#include "conflict/ConflictForm.h"
#include "datatable/Text.h"
#include "product/ExitCodes.h"
#include "product/SetupCommandLine.h"
#include "product/TextSets.h"
#include "sys/Handles.h"
#include "sys/PrivateMutex.h"
#include "sys/SetupLog.h"
#include "sys/Shell.h"
#include "ui/Application.h"
#include "ui/ProductConfig.h"
#include "ui/Reading.h"
#include "ui/StartupTrace.h"
#include "ui/Wide.h"
#include "install/Installation.h"
#include "install/SetupLanguage.h"
#include "install/SetupTarget.h"
#include "product/ScopeDecision.h"
#include "wizard/SetupForm.h"

namespace stp {

namespace {

TargetWindow ProgramWindow() {
    return {ProductString(Setting::WindowClass), ProductString(Setting::TitleEnglish),
            ProductString(Setting::TitleChinese)};
}

// The wizard and its message loop; Log and Folder (when not empty) go to the wizard.
// Returns the wizard's outcome.
int RunWizard(TSetupLog& Log, const std::u16string& Folder, bool AsksScope) {
    TApplication application;
    application.Initialize();
    TraceStartup("com-and-controls");
    application.LoadAppIcon(L"AppIcon");
    TraceStartup("icon");
    TForm1& wizard = application.CreateMainForm<TForm1>();
    wizard.SetInstallLog(Log);
    wizard.SetFolderToPropose(Folder);
    wizard.SetScopeChoice(AsksScope);
    TraceStartup("wizard-first-made");
    SetApplicationWindow(wizard.Handle());
    // The notice is made once the wizard shows: it is needed at the finish at the soonest.
    application.OnShown = [&application] {
        TraceStartup("wizard-shown");
        application.CreateForm<TfrmConflict>();
        TraceStartup("notice-made");
    };
    application.Run();
    return wizard.Outcome();
}

// Every window from here on speaks Language, and reads its way.
void SpeakLanguage(const LanguageRow& Language) {
    SetupLanguage = &Language;
    SetReadingRightToLeft(Language.Direction == TextDirection::RightToLeft);
}

void Say(const SetupCommandLine& line, const std::u16string& text, const std::u16string& caption) {
    if (line.Mode == SetupMode::Wizard) ShowMessageBoxW(nullptr, text, caption, MB_OK);
}

// The wizard asks whom to install for when the product lets it and nothing chose yet.
bool AsksScope(const SetupCommandLine& line) {
    return ProductInstallScope() == InstallScope::Both && line.Scope == SetupScope::None;
}

// Decides whom this run installs for (SetupTarget); true when it must start again with
// administrator rights, which the command line or an earlier installation asks for.
bool DecideTarget(const SetupCommandLine& line) {
    const InstallScope scope = ProductInstallScope();
    const std::optional<InstallTarget> earlier =
        scope == InstallScope::Both ? EarlierTarget(ProductDisplayName(*SetupLanguage)) : std::nullopt;
    const ScopeDecision decision = DecideScope(scope, line.Scope, earlier, HasAdministratorRights());
    SetupTarget = decision.Target;
    // The wizard asks itself when nothing on the command line chose.
    return decision.RelaunchElevated && (line.Mode != SetupMode::Wizard || line.Scope != SetupScope::None);
}

// The installer started again with administrator rights, for all users, carrying the
// command line's choices; its exit code, or what the refusal means for this run.
int RelaunchForAllUsers(const SetupCommandLine& line, TSetupLog& log) {
    log.Write(u"The install for all users needs administrator rights: starting Setup again with them.");
    DWORD code = ecFailed;
    switch (RunSelfElevated(
        RelaunchArguments(line, InstallTarget::AllUsers, FromUtf8(SetupLanguage->Tag), line.Destination), code)) {
    case TElevatedRun::Finished: log.Write(u"Setup with administrator rights ended."); return static_cast<int>(code);
    case TElevatedRun::Refused:
        log.Write(u"The administrator rights were refused; nothing was written.");
        return line.Mode == SetupMode::Wizard ? ecCancelled : ecElevationRefused;
    case TElevatedRun::Failed: break;
    }
    log.Write(u"Setup could not be started with administrator rights; nothing was written.");
    return ecElevationRefused;
}

// An installer made with Unattended = yes: the same steps with exit codes, a log, and the
// install without a person.
int RunDeployableSetup(const SetupCommandLine& line, TSetupLog& log) {
    const LanguageTexts& texts = *SetupLanguage->Texts;
    const std::u16string caption = texts.RunningProgramCaption;
    if (!line.BadSwitch.empty()) {
        log.Write(u"Unknown switch: " + line.BadSwitch);
        Say(line, texts.BadSwitch + line.BadSwitch, caption);
        return ecBadCommandLine;
    }
    // Before the lock, which the installer started again takes itself.
    if (DecideTarget(line)) return RelaunchForAllUsers(line, log);
    const std::u16string english = ProductString(Setting::DisplayNameEnglish);
    const bool forUser = SetupTarget == InstallTarget::CurrentUser;
    const TPrivateMutex only(ProductMutexName(kSetupMutexPrefix, english), forUser);
    if (only.MadeBefore() || only.OtherExists(ProductMutexName(kUninstallMutexPrefix, english))) {
        log.Write(u"Another setup or the uninstaller of this product is running.");
        Say(line, FillText(texts.AnotherSetup, {ProductDisplayName(*SetupLanguage), {}, {}, {}}), caption);
        return ecAnotherRuns;
    }
    const TargetWindow target = ProgramWindow();
    const std::u16string runningTitle = FindRunningTitle(target);
    if (!runningTitle.empty()) {
        log.Write(u"The program is running (window \"" + runningTitle + u"\"); nothing was written.");
        const RefusalMessage message = MakeRefusalMessage(*SetupLanguage, runningTitle, target.TitleEnglish);
        Say(line, message.Text, message.Caption);
        return ecProgramRunning;
    }
    if (line.Mode == SetupMode::Wizard) return RunWizard(log, line.Destination, AsksScope(line));
    return RunUnattendedInstall(line, log);
}

}  // namespace

int RunSetup() {
    TraceStartup("entry");
    SpeakLanguage(ConfiguredLanguage());
    if (ProductFlag(Setting::Unattended)) {
        const SetupCommandLine line = ParseSetupCommandLine(ArgumentsOf(FromWide(GetCommandLineW())));
        if (!line.Language.empty()) SpeakLanguage(ConfiguredLanguage(line.Language));
        TSetupLog log = line.LogFile.empty() ? TSetupLog() : TSetupLog(line.LogFile);
        log.Write(u"Setup of " + ProductDisplayName(*SetupLanguage) + u" " + ProductString(Setting::Version) + u": " +
                  FromWide(GetCommandLineW()));
        int code = ecFailed;
        try {
            code = RunDeployableSetup(line, log);
        } catch (const std::exception& error) {
            // A failure outside every handler (no window could be made, say).
            log.Write(u"Setup stopped: " + FromUtf8(error.what()));
            Say(line, FromUtf8(error.what()), SetupLanguage->Texts->RunningProgramCaption);
        }
        log.Write(u"Exit code " + FromUtf8(std::to_string(code)) + u": " + FromUtf8(ExitCodeOf(code).Meaning));
        return code;
    }
    // A product for either scope reads whom to install for, its language and its folder
    // from the command line (as the installer started again for all users gets them).
    SetupCommandLine line;
    if (ProductInstallScope() == InstallScope::Both) {
        line = ParseSetupCommandLine(ArgumentsOf(FromWide(GetCommandLineW())));
        line.Mode = SetupMode::Wizard;
        line.LogFile.clear();
        if (!line.Language.empty()) SpeakLanguage(ConfiguredLanguage(line.Language));
    }
    TSetupLog none;
    if (DecideTarget(line)) return RelaunchForAllUsers(line, none);
    const TargetWindow target = ProgramWindow();
    const std::u16string runningTitle = FindRunningTitle(target);
    if (!runningTitle.empty()) {
        // Nothing of the installer exists yet, and nothing is made: no window, icon or COM.
        const RefusalMessage message = MakeRefusalMessage(*SetupLanguage, runningTitle, target.TitleEnglish);
        ShowMessageBoxW(nullptr, message.Text, message.Caption, MB_OK);
        return ecSuccess;
    }
    TraceStartup("guard");
    const int outcome = RunWizard(none, line.Destination, AsksScope(line));
    // Started again for all users, the wizard's outcome is that installer's; otherwise
    // without Unattended = yes the exit code is 0 whatever happened.
    return ProductInstallScope() == InstallScope::Both ? outcome : ecSuccess;
}

}  // namespace stp
