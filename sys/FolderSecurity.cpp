/*
 * Reads and sets the owner and access list of files and folders, and finds and compares program
 * folders. UntrustedWriter reads an open handle's owner and DACL and names the first account,
 * outside SYSTEM, Administrators, TrustedInstaller and the process's own user, that owns it or is
 * allowed a right that matters for its role. ResetToProtected overwrites owner and DACL from fixed
 * SDDL text. The trust checks build the TrustedInstaller SID, the owner placeholder SID and the
 * process's user once, in function statics. The folder helpers strip trailing backslashes and
 * compare paths as case-blind prefixes.
 */
#include "sys/FolderSecurity.h"

#include <aclapi.h>
#include <knownfolders.h>
#include <sddl.h>

#include <vector>

#include "datatable/Errors.h"
#include "datatable/Text.h"
#include "package/FileSystem.h"
#include "sys/Handles.h"
#include "sys/Shortcuts.h"
#include "sys/WideText.h"

namespace stp {

namespace {

// Read and execute for Users (0x1200a9); full control (FA) for the system and administrators.
constexpr wchar_t kProtectedFolder[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
constexpr wchar_t kProtectedFile[] = L"O:BAD:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1200a9;;;BU)";
constexpr wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// The rights that let another account plant, replace or re-permission what is inside.
constexpr ACCESS_MASK kDestinationRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                                           WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
// The rights that let another account move a folder on the way, or what is in it.
constexpr ACCESS_MASK kParentRights = FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL;

// The system allocates the descriptor and hands it to SecurityDescriptor, which frees it with
// LocalFree. Bad text or a failed allocation raises EFileError with the system's message.
SecurityDescriptor FromText(const wchar_t* text) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr))
        throw EFileError("cannot make a security descriptor: " + SystemErrorText(GetLastError()));
    return SecurityDescriptor(descriptor);
}

// The first call, with no buffer, only reports the size needed. Any failure yields an empty
// vector, which IsTrusted takes as no own user to match.
std::vector<BYTE> TokenUser() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    const UniqueHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.get(), ::TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (!size || !GetTokenInformation(token.get(), ::TokenUser, user.data(), size, &size)) return {};
    return user;
}

bool IsTrusted(PSID sid) {
    if (IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid)) return true;
    // ConvertStringSidToSidW allocates with LocalAlloc, so the LocalFree deleter releases the SID.
    // If conversion fails, raw stays null and the check below is skipped.
    static const SecurityDescriptor installer = [] {
        PSID raw = nullptr;
        ConvertStringSidToSidW(kTrustedInstaller, &raw);
        return SecurityDescriptor(raw);
    }();
    if (installer && EqualSid(sid, installer.get())) return true;
    // Read once per process, on the first call: the user of the token this process runs with.
    static const std::vector<BYTE> user = TokenUser();
    return !user.empty() && EqualSid(sid, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

// Placeholders that name nobody on the object itself: whoever creates something below,
// and the owner (checked on its own).
bool IsPlaceholder(PSID sid) {
    // Built once, like the TrustedInstaller SID. A failed conversion leaves only the two creator
    // SIDs to match.
    static const SecurityDescriptor ownerRights = [] {
        PSID raw = nullptr;
        ConvertStringSidToSidW(L"S-1-3-4", &raw);
        return SecurityDescriptor(raw);
    }();
    return IsWellKnownSid(sid, WinCreatorOwnerSid) || IsWellKnownSid(sid, WinCreatorGroupSid) ||
           (ownerRights && EqualSid(sid, ownerRights.get()));
}

// Gives DOMAIN\name, or the name alone when the domain is empty. A failed lookup, including a name
// or domain too long for the 256-character buffers, falls back to the SID as text, and to a fixed
// phrase if even that fails.
std::u16string AccountName(PSID sid) {
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        return domain[0] ? FromWide(domain) + u"\\" + FromWide(name) : FromWide(name);
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return u"an unknown account";
    // Frees the LocalAlloc'd SID text on return, after FromWide has copied it.
    const SecurityDescriptor owned(text);
    return FromWide(text);
}

}  // namespace

SecurityDescriptor ProtectedFolderSecurity() { return FromText(kProtectedFolder); }

std::u16string UntrustedWriter(HANDLE Object, const std::u16string& Path, TrustRole Role) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR raw = nullptr;
    const DWORD error = GetSecurityInfo(Object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                        &owner, nullptr, &dacl, nullptr, &raw);
    if (error != ERROR_SUCCESS)
        throw EFileError("cannot read who may change '" + ToUtf8(Path) + "': " + SystemErrorText(error));
    // owner and dacl point into raw, so this must live until the loop ends.
    const SecurityDescriptor descriptor(raw);
    // Its owner may always give itself any right.
    if (owner && !IsTrusted(owner)) return AccountName(owner);
    // A null DACL grants all access to everyone.
    if (!dacl) return u"Everyone";
    // The parent mask leaves out writing and appending data. A folder on the way where others may
    // add files or subfolders therefore still passes, while one they may delete, rename or
    // re-permission does not.
    const ACCESS_MASK rights = Role == TrustRole::Destination ? kDestinationRights : kParentRights;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) continue;
        // What is made inside inherits these: they count for the destination itself.
        if ((header->AceFlags & INHERIT_ONLY_ACE) && Role != TrustRole::Destination) continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE) continue;
        const auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
        // SidStart is the first DWORD of the SID stored in the entry, so its address is the SID.
        // Both allowed entry types kept above share this layout.
        PSID sid = const_cast<DWORD*>(&ace->SidStart);
        // Entries of other types, deny entries included, never reach here. The protected
        // descriptor's read and execute entry for Users shares no bit with either mask, so it is
        // not reported.
        if ((ace->Mask & rights) && !IsPlaceholder(sid) && !IsTrusted(sid)) return AccountName(sid);
    }
    return {};
}

void ResetToProtected(HANDLE Object, const std::u16string& Path, bool IsFolder) {
    // Owner and DACL are replaced in one call, so the handle must have been opened with both
    // WRITE_OWNER and WRITE_DAC.
    const SecurityDescriptor descriptor = FromText(IsFolder ? kProtectedFolder : kProtectedFile);
    if (!SetKernelObjectSecurity(Object, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor.get()))
        throw EFileError("cannot take over '" + ToUtf8(Path) + "': " + SystemErrorText(GetLastError()));
}

namespace {

// A known folder without its trailing backslash (a drive's root keeps it).
std::u16string KnownFolderWithoutBackslash(const KNOWNFOLDERID& Id) {
    std::u16string folder = KnownFolderPath(Id);
    while (folder.size() > 3 && folder.back() == u'\\') folder.pop_back();
    return folder;
}

}  // namespace

std::u16string ProgramFilesFolder() { return KnownFolderWithoutBackslash(FOLDERID_ProgramFiles); }

std::u16string UserProgramFilesFolder() {
    const std::u16string folder = KnownFolderWithoutBackslash(FOLDERID_UserProgramFiles);
    if (!folder.empty()) return folder;
    const std::u16string local = KnownFolderWithoutBackslash(FOLDERID_LocalAppData);
    // An empty local folder gives an empty result rather than a bare \Programs.
    return local.empty() ? local : local + u"\\Programs";
}

bool IsBelowFolder(const std::u16string& Path, const std::u16string& Folder) {
    if (Folder.empty()) return false;
    // Both sides end in a backslash, so C:\Program Files (x86) is not taken as below C:\Program
    // Files, while a Path equal to Folder counts as below.
    const std::u16string path = Path.empty() || Path.back() == u'\\' ? Path : Path + u'\\';
    const std::u16string below = Folder.back() == u'\\' ? Folder : Folder + u'\\';
    // Only the first below.size() characters are compared, and TRUE makes the comparison ignore
    // case. An empty Path is shorter than below and fails.
    return path.size() >= below.size() &&
           CompareStringOrdinal(AsWide(path), static_cast<int>(below.size()), AsWide(below),
                                static_cast<int>(below.size()), TRUE) == CSTR_EQUAL;
}

bool IsBelowProgramFiles(const std::u16string& Path) {
    // An empty folder path matches nothing, since IsBelowFolder rejects an empty Folder.
    for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86})
        if (IsBelowFolder(Path, KnownFolderPath(id))) return true;
    return false;
}

}  // namespace stp
