/*
 * Wraps shell and process calls: a folder picker rooted at the Computer folder, three ways to
 * start a program (the shell's default verb, itself again through "runas" while waiting for its
 * exit code, or as a child of the desktop shell's process), two readings of elevation with
 * opposite defaults, and an information box. The application title and window live in
 * function-local statics. The setters fill them, and ShowAppMessage reads them for its caption and
 * for its owner when no window is active.
 */
#include "sys/Shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "sys/Handles.h"
#include "sys/Processes.h"
#include "sys/WideText.h"

namespace stp {

namespace {

std::u16string& ApplicationTitle() {
    static std::u16string title;
    return title;
}

HWND& ApplicationWindow() {
    static HWND window = nullptr;
    return window;
}

// Null when the folder cannot be had; BrowseForFolder then passes a null root.
UniquePidl ComputerFolder(HWND Owner) {
    ITEMIDLIST* pidl = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(Owner, CSIDL_DRIVES, &pidl))) return nullptr;
    return UniquePidl(pidl);
}

// Disables this thread's visible, enabled top-level windows except Keep, and enables
// them again when it goes out of scope; focus returns to where it was.
class ThreadWindowsDisabled {
public:
    // Windows are collected first and then disabled, so only those that were visible and enabled
    // are later re-enabled; one that was already disabled stays so. The focus is read before any
    // window is disabled.
    explicit ThreadWindowsDisabled(HWND Keep) : keep_(Keep), focus_(GetFocus()) {
        EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
        for (HWND window : disabled_) EnableWindow(window, FALSE);
    }
    ~ThreadWindowsDisabled() {
        // A window may be destroyed while the box shows, so each is checked before it is enabled
        // again.
        for (HWND window : disabled_)
            if (IsWindow(window)) EnableWindow(window, TRUE);
        if (focus_ && IsWindow(focus_)) SetFocus(focus_);
    }
    ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
    ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

private:
    // Returning TRUE keeps the enumeration going over every top-level window of the thread.
    static BOOL CALLBACK Collect(HWND window, LPARAM self) {
        auto* me = reinterpret_cast<ThreadWindowsDisabled*>(self);
        if (window != me->keep_ && IsWindowVisible(window) && IsWindowEnabled(window)) me->disabled_.push_back(window);
        return TRUE;
    }

    HWND keep_;
    HWND focus_;
    std::vector<HWND> disabled_;
};

}  // namespace

std::u16string BrowseForFolder(HWND Owner, const std::u16string& Title) {
    const UniquePidl root = ComputerFolder(Owner);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = Owner;
    info.pidlRoot = root.get();
    info.pszDisplayName = displayName;
    info.lpszTitle = AsWide(Title);
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    const UniquePidl chosen(SHBrowseForFolderW(&info));
    // A null item list means the user cancelled.
    if (!chosen) return {};
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(chosen.get(), path)) return {};
    return FromWide(path, MAX_PATH);
}

HANDLE RunProgram(const std::u16string& FileName, const std::u16string& Parameters) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Without SEE_MASK_NOCLOSEPROCESS, hProcess is not filled in. It can still be null after a
    // successful call when the shell starts no new process.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = AsWide(FileName);
    info.lpParameters = AsWide(Parameters);
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) return nullptr;
    return info.hProcess;
}

bool IsElevated() {
    // What cannot be read counts as elevated: the safer way to start a program.
    return IsThisProcessElevated().value_or(true);
}

namespace {

constexpr wchar_t kUnelevatedForTests[] = L"STP_TEST_UNELEVATED";

}  // namespace

bool HasAdministratorRights() {
    wchar_t value[4] = {};
    // The returned length excludes the terminating NUL. So "1" gives 1 and passes, "10" gives 2
    // and is ignored, and a value too long for the 4-character buffer returns its needed size,
    // which is not 1.
    if (GetEnvironmentVariableW(kUnelevatedForTests, value, 4) == 1 && value[0] == L'1') return false;
    return IsThisProcessElevated().value_or(false);
}

TElevatedRun RunSelfElevated(const std::u16string& Parameters, DWORD& ExitCode) {
    std::wstring self(32768, L'\0');
    // The buffer holds the longest extended path, 32768 characters, and is then cut to the length
    // that was written.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const std::wstring parameters = AsWide(Parameters);
    // Removing the variable here also makes later HasAdministratorRights calls in this process
    // read the real elevation.
    SetEnvironmentVariableW(kUnelevatedForTests, nullptr);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // SEE_MASK_FLAG_NO_UI keeps the shell from showing its own error box, so a failure comes back
    // only through GetLastError.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"runas";
    info.lpFile = self.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info) || !info.hProcess)
        return GetLastError() == ERROR_CANCELLED ? TElevatedRun::Refused : TElevatedRun::Failed;
    // The wait has no timeout; the handle closes on every return path.
    const UniqueHandle process(info.hProcess);
    WaitForSingleObject(process.get(), INFINITE);
    if (!GetExitCodeProcess(process.get(), &ExitCode)) return TElevatedRun::Failed;
    return TElevatedRun::Finished;
}

HANDLE RunProgramAsDesktopUser(const std::u16string& FileName) {
    DWORD shellId = 0;
    HWND shell = GetShellWindow();
    // Without a shell window (Wine's desktop), the desktop window's own process, when it
    // is the shell: never another process that happens to own it.
    const bool shellWindow = shell != nullptr;
    if (!shellWindow) shell = GetDesktopWindow();
    if (!GetWindowThreadProcessId(shell, &shellId) || !shellId) return nullptr;
    // PROCESS_CREATE_PROCESS is the right that PROC_THREAD_ATTRIBUTE_PARENT_PROCESS needs on the
    // parent's handle.
    const UniqueHandle parent(OpenProcess(PROCESS_CREATE_PROCESS | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellId));
    if (!parent) return nullptr;
    if (!shellWindow) {
        wchar_t image[MAX_PATH];
        DWORD size = MAX_PATH;
        if (!QueryFullProcessImageNameW(parent.get(), 0, image, &size)) return nullptr;
        const wchar_t* name = wcsrchr(image, L'\\');
        if (lstrcmpiW(name ? name + 1 : image, L"explorer.exe") != 0) return nullptr;
    }
    SIZE_T size = 0;
    // This first call only reports the size of the attribute list.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> buffer(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return nullptr;
    HANDLE parentHandle = parent.get();
    PROCESS_INFORMATION process{};
    // If this fails, process stays zeroed, so no thread handle is closed and null is returned.
    if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PARENT_PROCESS, &parentHandle,
                                  sizeof parentHandle, nullptr, nullptr)) {
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof startup;
        startup.lpAttributeList = attributes;
        // The quotes keep a path with spaces as the single first argument.
        std::u16string line = u"\"" + FileName + u"\"";
        // In its own folder, not in the installer's.
        const std::u16string folder = FileName.substr(0, FileName.rfind(u'\\') + 1);
        if (!CreateProcessW(AsWide(FileName), reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, FALSE,
                            EXTENDED_STARTUPINFO_PRESENT, nullptr, folder.empty() ? nullptr : AsWide(folder),
                            &startup.StartupInfo, &process))
            process.hProcess = nullptr;
    }
    DeleteProcThreadAttributeList(attributes);
    // Only the process handle goes to the caller.
    if (process.hThread) CloseHandle(process.hThread);
    return process.hProcess;
}

void ShowAppMessage(const std::u16string& Text, const std::u16string& Caption) {
    const std::u16string caption = Caption.empty() ? ApplicationTitle() : Caption;
    HWND owner = GetActiveWindow();
    if (!owner) owner = ApplicationWindow();
    // Constructed after the owner is chosen, so the owner is the one window kept enabled. Its
    // destructor runs after MessageBoxW returns and restores the windows and the focus.
    const ThreadWindowsDisabled disabled(owner);
    MessageBoxW(owner, AsWide(Text), AsWide(caption), MB_OK | MB_ICONINFORMATION);
}

void SetApplicationTitle(const std::u16string& Title) { ApplicationTitle() = Title; }
std::u16string GetApplicationTitle() { return ApplicationTitle(); }
void SetApplicationWindow(HWND Window) { ApplicationWindow() = Window; }
HWND GetApplicationWindow() { return ApplicationWindow(); }

}  // namespace stp
