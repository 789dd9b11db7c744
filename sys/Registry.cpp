/*
 * Wraps the Win32 registry calls used to make, write, read, list and delete keys below a root.
 * Every path is taken relative to the root, with one leading backslash dropped, and each opened
 * key is held in a RegKey for one call only. Writers create missing keys. When a key cannot be
 * made, RegCreateKeyPath raises ERegistryError and the value writers return false, while a failed
 * value write raises. Readers give an empty string, an empty list or nullopt when the key or value
 * is absent.
 */
#include "sys/Registry.h"

#include <algorithm>
#include <vector>

#include "datatable/Text.h"
#include "sys/Handles.h"
#include "sys/WideText.h"

namespace stp {

namespace {

// The registry refuses a subkey path that starts with a separator.
std::u16string RelativePath(const std::u16string& Path) {
    return (!Path.empty() && Path.front() == u'\\') ? Path.substr(1) : Path;
}

// Opens or creates Path below Root; the error code of the registry on failure.
LSTATUS CreateKey(HKEY Root, const std::u16string& Path, RegKey& key) {
    HKEY raw = nullptr;
    // The key is set only on success; on failure it stays empty and the registry's status is
    // returned.
    const LSTATUS status = RegCreateKeyExW(Root, AsWide(RelativePath(Path)), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, &raw, nullptr);
    if (status == ERROR_SUCCESS) key.reset(raw);
    return status;
}

RegKey OpenKey(HKEY Root, const std::u16string& Path) {
    HKEY raw = nullptr;
    // KEY_ALL_ACCESS is asked even by the readers, so a key the process may only read is reported
    // as absent.
    if (RegOpenKeyExW(Root, AsWide(RelativePath(Path)), 0, KEY_ALL_ACCESS, &raw) != ERROR_SUCCESS) return nullptr;
    return RegKey(raw);
}

// Puts the UTF-8 argument in place of the first %s, and every caller's format has one. For
// example, "Failed to set data for '%s'" with Version gives "Failed to set data for 'Version'".
[[noreturn]] void RaiseRegistryError(const char* format, const std::u16string& argument) {
    const std::string text = ToUtf8(argument);
    const std::string f(format);
    const std::size_t at = f.find("%s");
    throw ERegistryError(f.substr(0, at) + text + f.substr(at + 2));
}

}  // namespace

bool RegCreateKeyPath(HKEY Root, const std::u16string& Path) {
    RegKey key;
    if (CreateKey(Root, Path, key) != ERROR_SUCCESS) RaiseRegistryError("Failed to create key %s", Path);
    return true;
}

bool RegWriteStringValue(HKEY Root, const std::u16string& Path, const std::u16string& ValueName,
                         const std::u16string& Value) {
    RegKey key;
    if (CreateKey(Root, Path, key) != ERROR_SUCCESS) return false;
    // The byte count includes the terminating NUL that c_str supplies: "abc" takes (3 + 1) * 2 = 8
    // bytes.
    const DWORD bytes = static_cast<DWORD>((Value.size() + 1) * sizeof(char16_t));
    if (RegSetValueExW(key.get(), AsWide(ValueName), 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()), bytes) !=
        ERROR_SUCCESS)
        RaiseRegistryError("Failed to set data for '%s'", ValueName);
    return true;
}

bool RegWriteDwordValue(HKEY Root, const std::u16string& Path, const std::u16string& ValueName, std::uint32_t Value) {
    RegKey key;
    if (CreateKey(Root, Path, key) != ERROR_SUCCESS) return false;
    const DWORD data = Value;
    if (RegSetValueExW(key.get(), AsWide(ValueName), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) !=
        ERROR_SUCCESS)
        RaiseRegistryError("Failed to set data for '%s'", ValueName);
    return true;
}

std::u16string ReadStringFromKey(HKEY Key, const std::u16string& ValueName) {
    DWORD type = 0;
    DWORD size = 0;
    // The first query only asks for the size. A missing or zero-length value reads as empty
    // instead of raising.
    if (RegQueryValueExW(Key, AsWide(ValueName), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::vector<BYTE> data(size);
    if (RegQueryValueExW(Key, AsWide(ValueName), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        RaiseRegistryError("Failed to get data for '%s'", ValueName);
    // A REG_EXPAND_SZ value comes back as stored, unexpanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ) RaiseRegistryError("Invalid data type for '%s'", ValueName);
    // String data need not end in a NUL, nor hold whole characters: read only what is there.
    std::u16string text(size / sizeof(char16_t), u'\0');
    // An odd size drops the stray byte, so 7 bytes give 3 characters copied from 6 bytes. The text
    // is then cut at its first NUL, if any.
    std::copy_n(data.data(), text.size() * sizeof(char16_t), reinterpret_cast<BYTE*>(text.data()));
    return text.substr(0, text.find(u'\0'));
}

std::u16string RegReadStringValue(HKEY Root, const std::u16string& Path, const std::u16string& ValueName) {
    const RegKey key = OpenKey(Root, Path);
    if (!key) return {};
    return ReadStringFromKey(key.get(), ValueName);
}

std::u16string RegRootName(HKEY Root) {
    // Any root other than HKEY_CURRENT_USER is named HKEY_LOCAL_MACHINE.
    return Root == HKEY_CURRENT_USER ? u"HKEY_CURRENT_USER\\" : u"HKEY_LOCAL_MACHINE\\";
}

std::optional<std::uint32_t> RegReadDwordValue(HKEY Root, const std::u16string& Path, const std::u16string& ValueName) {
    const RegKey key = OpenKey(Root, Path);
    if (!key) return std::nullopt;
    DWORD type = 0, value = 0, size = sizeof value;
    // A value of another type or size, such as REG_QWORD or REG_SZ, also gives nullopt.
    if (RegQueryValueExW(key.get(), AsWide(ValueName), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}

std::vector<std::u16string> RegSubKeyNames(HKEY Root, const std::u16string& Path) {
    std::vector<std::u16string> names;
    const RegKey key = OpenKey(Root, Path);
    if (!key) return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};  // a key name has at most 255 characters
        // Reset each round because RegEnumKeyExW replaces it with the length copied, NUL excluded,
        // which the next line uses.
        DWORD length = 256;
        const LSTATUS status = RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // Normally ERROR_NO_MORE_ITEMS, but any failure ends the list with the names found so far.
        if (status != ERROR_SUCCESS) break;
        names.push_back(std::u16string(reinterpret_cast<const char16_t*>(name), length));
    }
    return names;
}

bool RegDeleteKeyTree(HKEY Root, const std::u16string& Path) {
    const std::u16string relative = RelativePath(Path);
    if (relative.empty()) return false;  // never the root itself
    // RegDeleteTreeW removes the key with all its subkeys and values; failure returns false rather
    // than raising.
    return RegDeleteTreeW(Root, AsWide(relative)) == ERROR_SUCCESS;
}

}  // namespace stp
