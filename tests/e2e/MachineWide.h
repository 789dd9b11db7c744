// Every user's part of the machine, read whole before and after a run: an installation for
// one user must change none of it. HKEY_LOCAL_MACHINE, both Program Files folders, the
// Windows folder, the public folders (the all users' desktop) and ProgramData (the common
// Start menu), each key, value, folder and file with what it holds. Left out is what Wine
// rewrites by itself as programs start: its hardware and device keys.
#pragma once

#include "tests/e2e/EndToEnd.h"

#include <map>

namespace stp::e2e {

class MachineSnapshot {
public:
    static MachineSnapshot Take() {
        MachineSnapshot snapshot;
        snapshot.ReadMachineKeys();
        wchar_t windows[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        std::vector<std::wstring> folders{windows};
        for (const KNOWNFOLDERID& id :
             {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_Public, FOLDERID_ProgramData}) {
            PWSTR path = nullptr;
            if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) &&
                std::find(folders.begin(), folders.end(), path) == folders.end())
                folders.emplace_back(path);
            CoTaskMemFree(path);
        }
        for (const std::wstring& folder : folders) {
            snapshot.items_[folder] = "folder";
            snapshot.ReadFolder(folder, 0);
        }
        return snapshot;
    }

    // What differs from Before, a line each ("added ...", "removed ...", "changed ...").
    std::vector<std::string> ChangesSince(const MachineSnapshot& Before) const {
        std::vector<std::string> changes;
        auto line = [&](const char* what, const std::wstring& path) {
            changes.push_back(std::string(what) + " " + ToUtf8(FromWide(path)));
        };
        for (const auto& [path, state] : items_) {
            const auto earlier = Before.items_.find(path);
            if (earlier == Before.items_.end())
                line("added", path);
            else if (earlier->second != state)
                line("changed", path);
        }
        for (const auto& [path, state] : Before.items_)
            if (!items_.count(path)) line("removed", path);
        return changes;
    }

private:
    static bool StartsWith(const std::wstring& path, const wchar_t* prefix) {
        const std::size_t n = wcslen(prefix);
        return path.size() >= n && _wcsnicmp(path.c_str(), prefix, n) == 0 && (path.size() == n || path[n] == L'\\');
    }

    // Wine's own, rewritten as programs start: the devices it finds and their classes'
    // keys (each start of a program with a display writes the display adapter's), under
    // either name of the current control set.
    static bool LeftOut(const std::wstring& path) {
        for (const wchar_t* set : {L"HKLM\\System\\CurrentControlSet\\", L"HKLM\\System\\ControlSet001\\"})
            for (const wchar_t* below :
                 {L"Enum", L"Control\\DeviceClasses", L"Control\\Class\\{4D36E968-E325-11CE-BFC1-08002BE10318}"})
                if (StartsWith(path, (std::wstring(set) + below).c_str())) return true;
        return StartsWith(path, L"HKLM\\HARDWARE");
    }

    // HKEY_LOCAL_MACHINE as the registry saves it to a file: one request for the whole
    // tree, where reading it key by key takes seconds. Saved are the keys that are kept
    // across starts (every key an installation writes), each with its values, a value a
    // line ("name"=data, longer data continued on indented lines). Its time stamps, kept
    // apart on lines of their own and after each key's name, are left out.
    void ReadMachineKeys() {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        const std::wstring file = std::wstring(temp) + L"stp-hklm-" + std::to_wstring(GetCurrentProcessId()) + L".reg";
        DeleteFileW(file.c_str());
        AllowBackup();
        const LSTATUS saved = RegSaveKeyW(HKEY_LOCAL_MACHINE, file.c_str(), nullptr);
        if (saved != ERROR_SUCCESS) {
            ADD_FAILURE() << "HKEY_LOCAL_MACHINE cannot be saved: error " << saved;
            return;
        }
        std::ifstream in(std::filesystem::path(file), std::ios::binary);
        std::wstring key;
        std::string* value = nullptr;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#' || line[0] == ';' || line.rfind("WINE REGISTRY", 0) == 0) continue;
            if (line[0] == '[') {
                key = L"HKLM\\" + Unescaped(line.substr(1, line.rfind(']') - 1));
                value = LeftOut(key) ? nullptr : &(items_[key] = "key");
            } else if (line[0] == ' ' || line[0] == '\t') {
                if (value) *value += line;
            } else if (!LeftOut(key)) {
                const std::size_t end = NameEnd(line);
                const std::string name = line[0] == '"' ? line.substr(1, end - 2) : line.substr(0, end);
                value = &(items_[key + L" [" + Unescaped(name) + L"]"] = line.substr(end));
            }
        }
        in.close();
        DeleteFileW(file.c_str());
    }

    // Saving the registry asks for the backup right, which an administrator holds.
    static void AllowBackup() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, SE_BACKUP_NAME, &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        CloseHandle(token);
    }

    // Where a value line's name ends: after its closing quote, or after @ (the default).
    static std::size_t NameEnd(const std::string& line) {
        if (line[0] != '"') return line.find('=');
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '\\')
                ++i;
            else if (line[i] == '"')
                return i + 1;
        }
        return line.size();
    }

    // A saved name with its backslashes and quotes as the registry has them (the file
    // doubles them); other characters as the file writes them.
    static std::wstring Unescaped(const std::string& text) {
        std::wstring name;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            name += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
        }
        return name;
    }

    void ReadFolder(const std::wstring& folder, int depth) {
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (search == INVALID_HANDLE_VALUE) return;
        std::vector<std::wstring> inside;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                items_[path] = "folder";
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) inside.push_back(path);
            } else {
                const std::uint64_t size = (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
                const std::uint64_t written =
                    (std::uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime;
                items_[path] = std::to_string(size) + " bytes, written " + std::to_string(written);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
        if (depth < 32)
            for (const std::wstring& path : inside) ReadFolder(path, depth + 1);
    }

    std::map<std::wstring, std::string> items_;
};

// Nothing of every user's part of the machine changed since Before.
inline void ExpectNothingMachineWide(const MachineSnapshot& Before, const char* During) {
    const std::vector<std::string> changes = MachineSnapshot::Take().ChangesSince(Before);
    std::string listed;
    for (std::size_t i = 0; i < changes.size() && i < 40; ++i) listed += "\n  " + changes[i];
    EXPECT_TRUE(changes.empty()) << During << " changed " << changes.size() << " machine-wide:" << listed;
}

}  // namespace stp::e2e
