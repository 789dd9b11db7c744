// Installs for one user: the demo product made with Scope = user (tests/e2e/scope-user)
// and with Scope = both (tests/e2e/scope-both), deployed and through the wizard. Wine gives
// every program an elevated token; STP_TEST_UNELEVATED=1 in an installer's environment
// makes it believe it has no administrator rights, and its start again with them is a
// second process of the same program, without that variable.
#include "tests/e2e/EndToEnd.h"
#include "tests/e2e/Deploying.h"
#include "tests/e2e/MachineWide.h"

#include <winternl.h>

#include <map>
#include <set>

namespace stp::e2e {
namespace {

std::u16string KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::u16string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = FromWide(path);
    CoTaskMemFree(path);
    return folder;
}

std::u16string WithoutBackslash(const std::u16string& dir) { return dir.substr(0, dir.size() - 1); }

// The folder above Dir (which ends in a backslash), without its backslash.
std::u16string ParentFolder(const std::u16string& dir) { return dir.substr(0, dir.rfind(u'\\', dir.size() - 2)); }

// The running process Id's command line, read out of its memory where the system keeps it.
std::u16string CommandLineOf(DWORD id) {
    using Query = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!process || !query) return u"(cannot open the process)";
    std::u16string line = u"(cannot read its command line)";
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) >= 0 &&
        ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) &&
        ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr)) {
        std::wstring text(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
        if (ReadProcessMemory(process, parameters.CommandLine.Buffer, text.data(), parameters.CommandLine.Length,
                              nullptr))
            line = FromWide(text);
    }
    CloseHandle(process);
    return line;
}

// The arguments of Line after the program File on it.
std::string ArgumentsAfter(const std::u16string& line, const std::u16string& file) {
    const std::size_t name = line.find(file);
    if (name == std::u16string::npos) return "(another program: " + ToUtf8(line) + ")";
    std::size_t rest = name + file.size();
    if (rest < line.size() && line[rest] == u'"') ++rest;
    while (rest < line.size() && line[rest] == u' ') ++rest;
    return ToUtf8(line.substr(rest));
}

// Whether a process of the program Name runs.
bool Runs(const std::u16string& name) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        found = found || lstrcmpiW(entry.szExeFile, ToWide(name).c_str()) == 0;
    CloseHandle(snapshot);
    return found;
}

// The level the program File's manifest asks to run at (asInvoker, requireAdministrator).
std::string ManifestLevel(const std::u16string& file) {
    const std::optional<std::string> manifest = pe::FindImageResource(
        ReadAll(file), pe::ResourceId::Number(pe::rtManifest), pe::ResourceId::Number(1), 1 << 16);
    if (!manifest) return "(no manifest)";
    const std::string attribute = "level=\"";
    const std::size_t at = manifest->find(attribute);
    if (at == std::string::npos || manifest->find(attribute, at + 1) != std::string::npos)
        return "(not one level: " + *manifest + ")";
    const std::size_t start = at + attribute.size();
    return manifest->substr(start, manifest->find('"', start) - start);
}

class Scope : public Deploying {
protected:
    static inline const std::u16string kUserSetup = u"Karvel-scope-user.exe";
    static inline const std::u16string kBothSetup = u"Karvel-scope-both.exe";

    void SetUp() override {
        // One display scale is enough here: the wizard's scaling is the other fixtures'.
        if (DisplayDpi() != 96) GTEST_SKIP() << "the scope tests run at 96 DPI only";
        Deploying::SetUp();
        ForgetUsersInstallation();
        // An uninstaller's copy of an earlier test, still removing it, would write meanwhile.
        ASSERT_TRUE(Eventually([] { return !Runs(u"Uninst.exe"); })) << "an uninstaller runs";
    }
    void TearDown() override {
        SetUnelevated(false);
        ForgetUsersInstallation();
        RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kUninstallRoot + kName);
        Deploying::TearDown();
    }

    static Installer WizardOf(const std::u16string& file) {
        return {"English", file, 2, kName, u"Setup - " + kName, EnglishWizardTexts(kName, u"3.40", u"6 MB")};
    }

    static std::u16string UserDir() {
        return KnownFolder(FOLDERID_LocalAppData) + u"\\Programs\\Hollin Works\\Karvel\\";
    }
    static std::u16string UserStartMenuLink() { return KnownFolder(FOLDERID_Programs) + u"\\" + kName + u".lnk"; }
    static std::u16string UserDesktopLink() { return GetShellFolderPath(slDesktop) + u"\\" + kName + u".lnk"; }
    static std::u16string CommonStartMenuLink() { return CommonProgramsFolder() + u"\\" + kName + u".lnk"; }

    static void ForgetUsersInstallation() {
        RemoveTree(KnownFolder(FOLDERID_LocalAppData) + u"\\Programs\\Hollin Works");
        RegDeleteKeyTree(HKEY_CURRENT_USER, kUninstallRoot + kName);
        DeleteFileW(ToWide(UserStartMenuLink()).c_str());
        DeleteFileW(ToWide(UserDesktopLink()).c_str());
    }

    // What the programs this test starts from now on believe of their rights.
    static void SetUnelevated(bool unelevated) {
        SetEnvironmentVariableW(L"STP_TEST_UNELEVATED", unelevated ? L"1" : nullptr);
    }

    // Every value of the product's uninstall entry below Root: texts as written, numbers in
    // decimal; none when there is no entry.
    static std::map<std::string, std::string> Entry(HKEY root) {
        std::map<std::string, std::string> values;
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, ToWide(kUninstallRoot + kName).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return values;
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            std::vector<BYTE> data(8192);
            DWORD nameLength = 256, size = static_cast<DWORD>(data.size()), type = 0;
            if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
            std::string& value = values[ToUtf8(FromWide(std::wstring(name, nameLength)))];
            if (type == REG_SZ) {
                std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
                while (!text.empty() && text.back() == L'\0') text.pop_back();
                value = ToUtf8(FromWide(text));
            } else if (type == REG_DWORD && size == sizeof(DWORD)) {
                value = std::to_string(*reinterpret_cast<const DWORD*>(data.data()));
            } else {
                value = "(type " + std::to_string(type) + ")";
            }
        }
        RegCloseKey(key);
        return values;
    }

    // The entry of an installation in Dir, the same for all users and for one.
    static std::map<std::string, std::string> ExpectedEntry(const std::u16string& dir) {
        std::uint64_t bytes = 0;
        for (const char16_t* file : {u"Karvel.exe", u"readme.txt", u"data\\palette.txt", u"Uninst.exe"})
            bytes += FileSize(dir + file);
        return {
            {"DisplayIcon", ToUtf8(dir + u"Karvel.exe")},
            {"DisplayName", ToUtf8(kName)},
            {"DisplayVersion", "3.40"},
            {"EstimatedSize", std::to_string((bytes + 1023) / 1024)},
            {"InstallLocation", ToUtf8(WithoutBackslash(dir))},
            {"NoModify", "1"},
            {"NoRepair", "1"},
            {"Publisher", "Hollin Works Ltd."},
            {"QuietUninstallString", ToUtf8(u"\"" + dir + u"Uninst.exe\" /S")},
            {"URLInfoAbout", "http://www.orvane.com/"},
            {"UninstallString", ToUtf8(u"\"" + dir + u"Uninst.exe\"")},
        };
    }

    // The installation for the user alone: the user's programs folder, the entry below
    // HKEY_CURRENT_USER and nowhere else, the user's desktop and Start menu shortcuts.
    static void ExpectInstalledForUser() {
        const std::u16string dir = UserDir();
        ExpectInstalledFiles(dir);
        EXPECT_EQ(Entry(HKEY_CURRENT_USER), ExpectedEntry(dir));
        EXPECT_TRUE(Entry(HKEY_LOCAL_MACHINE).empty());
        EXPECT_EQ(ToUtf8(ShortcutTarget(slDesktop, kName)), ToUtf8(dir + u"Karvel.exe"));
        ASSERT_TRUE(Exists(UserStartMenuLink())) << ToUtf8(UserStartMenuLink());
        EXPECT_EQ(ToUtf8(ReadShortcutTarget(UserStartMenuLink())), ToUtf8(dir + u"Karvel.exe"));
        EXPECT_FALSE(Exists(u"C:\\Program Files\\Hollin Works"));
    }

    // The installation for every user: Program Files, the entry below HKEY_LOCAL_MACHINE
    // alone, the common Start menu, and the desktop shortcut in DesktopLink.
    static void ExpectInstalledForAllUsers(const std::u16string& desktopLink) {
        ExpectInstalledFiles(kDefault);
        EXPECT_EQ(Entry(HKEY_LOCAL_MACHINE), ExpectedEntry(kDefault));
        EXPECT_TRUE(Entry(HKEY_CURRENT_USER).empty());
        ASSERT_TRUE(Exists(desktopLink)) << ToUtf8(desktopLink);
        EXPECT_EQ(ToUtf8(ReadShortcutTarget(desktopLink)), ToUtf8(kDefault + u"Karvel.exe"));
        ASSERT_TRUE(Exists(CommonStartMenuLink())) << ToUtf8(CommonStartMenuLink());
        EXPECT_EQ(ToUtf8(ReadShortcutTarget(CommonStartMenuLink())), ToUtf8(kDefault + u"Karvel.exe"));
        EXPECT_FALSE(Exists(UserStartMenuLink()));
        EXPECT_FALSE(Exists(UserDir()));
    }

    // Runs File (below BinDir()) with Arguments to its end, as RunInstaller does, watching
    // for the windows it and its own program started again show, and for the latter's
    // command lines (relaunched_).
    DWORD RunWatched(const std::u16string& file, const std::u16string& arguments) {
        const std::u16string path = file.find(u'\\') == std::u16string::npos ? BinDir() + file : file;
        test::TestProcess run(ToWide(path), ToWide(arguments));
        shown_.clear();
        relaunched_.clear();
        std::set<DWORD> ours{run.Id()};
        for (int i = 0; i < 3000 && WaitForSingleObject(run.Handle(), 10) == WAIT_TIMEOUT; ++i) {
            const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            PROCESSENTRY32W entry{};
            entry.dwSize = sizeof entry;
            for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
                if (!ours.count(entry.th32ParentProcessID) || ours.count(entry.th32ProcessID)) continue;
                if (CompareStringOrdinal(ToWide(GetProcessImagePath(entry.th32ProcessID)).c_str(), -1,
                                         ToWide(path).c_str(), -1, TRUE) != CSTR_EQUAL)
                    continue;
                ours.insert(entry.th32ProcessID);
                relaunched_.push_back(CommandLineOf(entry.th32ProcessID));
            }
            CloseHandle(snapshot);
            struct Seen {
                const std::set<DWORD>* ids;
                std::vector<std::u16string>* classes;
            } seen{&ours, &shown_};
            EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Seen*>(data);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(window, &owner);
                    if (!s->ids->count(owner) || !IsWindowVisible(window)) return TRUE;
                    wchar_t name[256] = {};
                    GetClassNameW(window, name, 256);
                    s->classes->push_back(FromWide(name));
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seen));
        }
        return run.Wait(kWaitMs);
    }

    // The arguments of the one start again that RunWatched saw; empty when there was none.
    std::string RelaunchedArguments(const std::u16string& file) const {
        if (relaunched_.size() > 1) return "(started again " + std::to_string(relaunched_.size()) + " times)";
        return relaunched_.empty() ? "" : ArgumentsAfter(relaunched_.front(), file);
    }

    // The registered quiet uninstall command, run as a deployment tool runs it: it ends
    // with 0 and leaves nothing of the installation in Dir, nor its shortcuts or entry.
    void UninstallQuietly(HKEY root, const std::u16string& dir) {
        const std::u16string quiet = RegReadStringValue(root, kUninstallRoot + kName, u"QuietUninstallString");
        ASSERT_EQ(ToUtf8(quiet), ToUtf8(u"\"" + dir + u"Uninst.exe\" /S"));
        EXPECT_EQ(RunWatched(dir + u"Uninst.exe", u"/S"), DWORD(ecSuccess));
        EXPECT_TRUE(shown_.empty()) << "windows shown: " << Shown(shown_);
        // Its copy that removes Uninst.exe once it has ended, done too.
        EXPECT_TRUE(Eventually([] { return !Runs(u"Uninst.exe"); })) << "the uninstaller's copy stays";
        EXPECT_TRUE(Entry(root).empty());
        for (const std::u16string& link :
             {UserDesktopLink(), PublicDesktopLink(), UserStartMenuLink(), CommonStartMenuLink()})
            EXPECT_FALSE(Exists(link)) << ToUtf8(link);
        EXPECT_TRUE(Eventually([&] { return !Exists(ParentFolder(dir)); })) << ToUtf8(ParentFolder(dir)) << " stays";
    }

    void ExpectChecked(const char16_t* button, bool checked) {
        EXPECT_EQ(SendMessageW(Control(button).Handle, BM_GETCHECK, 0, 0), checked ? BST_CHECKED : BST_UNCHECKED)
            << ToUtf8(button);
    }

    // The top-level window titled Title of the process Id, once it shows.
    static HWND ShownWindowOf(DWORD id, const std::u16string& title) {
        HWND found = nullptr;
        Eventually([&] {
            for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, ToWide(title).c_str()); window;
                 window = FindWindowExW(nullptr, window, nullptr, ToWide(title).c_str())) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == id && IsWindowVisible(window)) found = window;
            }
            return found != nullptr;
        });
        return found;
    }

    std::vector<std::u16string> relaunched_;
};

// The watch itself: a key and value below HKEY_LOCAL_MACHINE, a file in ProgramData and a
// folder in Program Files are each seen, and nothing else while they were made; once they
// are gone, nothing is.
TEST_F(Scope, TheMachineWideWatchSeesEveryUsersPlaces) {
    const MachineSnapshot before = MachineSnapshot::Take();
    const std::u16string key = u"Software\\Stp Scope Probe";
    const std::u16string file = KnownFolder(FOLDERID_ProgramData) + u"\\stp-scope-probe.txt";
    const std::u16string folder = KnownFolder(FOLDERID_ProgramFiles) + u"\\Stp Scope Probe";
    ASSERT_TRUE(RegCreateKeyPath(HKEY_LOCAL_MACHINE, key));
    ASSERT_TRUE(RegWriteStringValue(HKEY_LOCAL_MACHINE, key, u"Probe", u"1"));
    PutFile(file, "probe");
    ASSERT_TRUE(CreateDirectoryW(ToWide(folder).c_str(), nullptr));
    std::vector<std::string> expected{"added HKLM\\" + ToUtf8(key), "added HKLM\\" + ToUtf8(key) + " [Probe]",
                                      "added " + ToUtf8(file), "added " + ToUtf8(folder)};
    std::vector<std::string> changes = MachineSnapshot::Take().ChangesSince(before);
    std::sort(expected.begin(), expected.end());
    std::sort(changes.begin(), changes.end());
    EXPECT_EQ(changes, expected);
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, key);
    DeleteFileW(ToWide(file).c_str());
    RemoveDirectoryW(ToWide(folder).c_str());
    ExpectNothingMachineWide(before, "the probe, put back,");
}

// The installers of both scopes ask for no rights of their own; a machine product's asks
// for the administrator's.
TEST_F(Scope, TheInstallersForOneUserAskForTheInvokersRights) {
    const struct {
        const char16_t* file;
        const char* level;
    } cases[] = {
        {u"Karvel-scope-user.exe", "asInvoker"},
        {u"Karvel-scope-both.exe", "asInvoker"},
        {u"Vendor-setup-2.exe", "requireAdministrator"},
    };
    for (const auto& c : cases) EXPECT_EQ(ManifestLevel(BinDir() + c.file), c.level) << ToUtf8(c.file);
}

// Scope = user, /S: the user's programs folder, the entry below HKEY_CURRENT_USER, the
// user's shortcuts, an uninstaller that asks for no rights, nothing machine-wide; the
// registered quiet command removes it all.
TEST_F(Scope, ForOneUserSilentlyItInstallsInTheUsersPlacesAndUninstallsFromThem) {
    wchar_t user[256] = {};
    DWORD length = 256;
    ASSERT_TRUE(GetUserNameW(user, &length));
    EXPECT_EQ(ToUtf8(UserDir()),
              ToUtf8(u"C:\\users\\" + FromWide(user) + u"\\AppData\\Local\\Programs\\Hollin Works\\Karvel\\"));
    const MachineSnapshot before = MachineSnapshot::Take();
    EXPECT_EQ(RunWatched(kUserSetup, u"/S"), DWORD(ecSuccess));
    EXPECT_TRUE(shown_.empty()) << "windows shown: " << Shown(shown_);
    EXPECT_EQ(RelaunchedArguments(kUserSetup), "");
    ExpectInstalledForUser();
    EXPECT_FALSE(Exists(PublicDesktopLink()));
    EXPECT_EQ(ManifestLevel(UserDir() + u"Uninst.exe"), "asInvoker");
    ExpectNothingMachineWide(before, "the install");
    ASSERT_NO_FATAL_FAILURE(UninstallQuietly(HKEY_CURRENT_USER, UserDir()));
    ExpectNothingMachineWide(before, "the install and its uninstall");
}

// Scope = user through the wizard: the folder page proposes the user's programs folder
// and offers no choice of whom to install for.
TEST_F(Scope, ForOneUserTheWizardProposesTheUsersProgramsFolder) {
    const MachineSnapshot before = MachineSnapshot::Take();
    ASSERT_NO_FATAL_FAILURE(Start(WizardOf(kUserSetup)));
    ASSERT_NO_FATAL_FAILURE(WalkToFolderPage());
    EXPECT_EQ(ToUtf8(Control(u"editSetupDir").Text), ToUtf8(WithoutBackslash(UserDir())));
    for (const ControlInfo& control : ListControls(wizard_))
        EXPECT_FALSE(control.Showing && control.Name.rfind(u"rb", 0) == 0) << ToUtf8(control.Name);
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(SetUncheckedRunOnExit());
    ASSERT_NO_FATAL_FAILURE(Finish());
    EXPECT_EQ(setup_->Wait(kWaitMs), DWORD(ecSuccess));
    ExpectInstalledForUser();
    ExpectNothingMachineWide(before, "the wizard's install");
}

// Scope = both, silently: the switch says whom for; without one, the rights do. For all
// users without rights the installer starts itself again with them, and so does the
// uninstaller of that installation.
TEST_F(Scope, ForEitherScopeSilentlyTheSwitchOrTheRightsSayWhomFor) {
    const struct {
        const char16_t* arguments;
        bool unelevated;
        bool forUser;
        const char* relaunched;  // the arguments of the installer started again
    } cases[] = {
        {u"/S /CURRENTUSER", false, true, ""},
        {u"/S /CURRENTUSER", true, true, ""},
        {u"/S /ALLUSERS", false, false, ""},
        {u"/S /ALLUSERS", true, false, "/ALLUSERS /LANG=en /S"},
        {u"/S", false, false, ""},
        {u"/S", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.arguments) + (c.unelevated ? " without administrator rights" : ""));
        const MachineSnapshot before = MachineSnapshot::Take();
        SetUnelevated(c.unelevated);
        EXPECT_EQ(RunWatched(kBothSetup, c.arguments), DWORD(ecSuccess));
        EXPECT_TRUE(shown_.empty()) << "windows shown: " << Shown(shown_);
        EXPECT_EQ(RelaunchedArguments(kBothSetup), c.relaunched);
        if (c.forUser) {
            ExpectInstalledForUser();
            ExpectNothingMachineWide(before, "the install");
            UninstallQuietly(HKEY_CURRENT_USER, UserDir());
            ExpectNothingMachineWide(before, "the install and its uninstall");
        } else {
            ExpectInstalledForAllUsers(PublicDesktopLink());
            UninstallQuietly(HKEY_LOCAL_MACHINE, kDefault);
            EXPECT_EQ(RelaunchedArguments(kDefault + u"Uninst.exe"), c.unelevated ? "/S" : "");
        }
        SetUnelevated(false);
        ForgetUsersInstallation();
        ForgetEarlierInstallations();
    }
}

// An earlier installation for the user alone stays so when the installer runs again with
// administrator rights and no switch.
TEST_F(Scope, AnUpgradeOfAnInstallationForOneUserStaysForTheUser) {
    SetUnelevated(true);
    ASSERT_EQ(RunWatched(kBothSetup, u"/S"), DWORD(ecSuccess));
    SetUnelevated(false);
    ExpectInstalledForUser();
    PutFile(UserDir() + u"readme.txt", "an older readme");
    const MachineSnapshot before = MachineSnapshot::Take();
    EXPECT_EQ(RunWatched(kBothSetup, u"/S"), DWORD(ecSuccess));
    EXPECT_EQ(RelaunchedArguments(kBothSetup), "");
    ExpectInstalledForUser();
    ExpectNothingMachineWide(before, "the upgrade");
}

// Scope = both through the wizard without administrator rights: the folder page asks
// whom for, the user alone first; for all users the folder follows, and Install starts
// the installer again with administrator rights, the choice, the language and the folder,
// whose wizard installs for every user.
TEST_F(Scope, ForEitherScopeTheWizardAsksAndStartsItselfAgainForAllUsers) {
    SetUnelevated(true);
    ASSERT_NO_FATAL_FAILURE(Start(WizardOf(kBothSetup)));
    SetUnelevated(false);
    ASSERT_NO_FATAL_FAILURE(WalkToFolderPage());
    EXPECT_TRUE(Showing(u"rbAllUsers"));
    EXPECT_TRUE(Showing(u"rbMeOnly"));
    ExpectChecked(u"rbMeOnly", true);
    ExpectChecked(u"rbAllUsers", false);
    EXPECT_EQ(ToUtf8(Control(u"editSetupDir").Text), ToUtf8(WithoutBackslash(UserDir())));
    for (const auto& [button, dir] :
         {std::pair{u"rbAllUsers", kDefault}, std::pair{u"rbMeOnly", UserDir()}, std::pair{u"rbAllUsers", kDefault}}) {
        Click(Control(button));
        EXPECT_TRUE(Eventually([&] { return Control(u"editSetupDir").Text == WithoutBackslash(dir); }))
            << ToUtf8(button) << ": " << ToUtf8(Control(u"editSetupDir").Text);
    }
    ExpectChecked(u"rbAllUsers", true);
    ExpectChecked(u"rbMeOnly", false);

    const HWND first = wizard_;
    ASSERT_TRUE(Eventually([&] { return Control(u"btnNext").Enabled; }));
    Click(Control(u"btnNext"));
    DWORD again = 0;
    ASSERT_TRUE(Eventually([&] {
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
            if (entry.th32ParentProcessID == setup_->Id() &&
                lstrcmpiW(entry.szExeFile, ToWide(kBothSetup).c_str()) == 0)
                again = entry.th32ProcessID;
        CloseHandle(snapshot);
        return again != 0;
    })) << "the installer was not started again";
    EXPECT_EQ(ArgumentsAfter(CommandLineOf(again), kBothSetup),
              ToUtf8(u"/ALLUSERS /LANG=en /D=" + WithoutBackslash(kDefault)));
    EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(first); })) << "the first wizard stays";

    // The wizard of the installer with rights: no choice left, the folder chosen.
    wizard_ = ShownWindowOf(again, title_);
    ASSERT_NE(wizard_, nullptr) << "no wizard of the installer started again";
    ASSERT_NO_FATAL_FAILURE(WalkToFolderPage());
    EXPECT_FALSE(Showing(u"rbAllUsers"));
    EXPECT_FALSE(Showing(u"rbMeOnly"));
    EXPECT_EQ(ToUtf8(Control(u"editSetupDir").Text), ToUtf8(WithoutBackslash(kDefault)));
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(SetUncheckedRunOnExit());
    ASSERT_NO_FATAL_FAILURE(Finish());
    EXPECT_EQ(setup_->Wait(kWaitMs), DWORD(ecSuccess));
    ExpectInstalledForAllUsers(UserDesktopLink());
}

}  // namespace
}  // namespace stp::e2e
