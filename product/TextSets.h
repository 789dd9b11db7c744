// What every language's texts are made of (product/Languages.h holds the languages):
// the texts' order, their placeholders ({D} the display name, {V} the version, {S} the
// space needed, {C} the copyright line) and the agreement's lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace stp {

// What the placeholders stand for.
struct TextValues {
    std::u16string DisplayName, Version, NeedSize, Copyright;
};

// Text with its placeholders filled in.
std::u16string FillText(std::u16string_view Text, const TextValues& Values);

// The wizard's stored captions and messages, in the order of this enumeration.
enum class WizardText : std::size_t {
    Caption,
    CaptionBack,
    CaptionNext,
    CaptionCancel,
    CaptionAgree,
    CaptionInstall,
    CaptionFinish,
    MsgFolderFailed,
    MsgExtractFailed,
    BrowseTitle,
    FreeSizePrefix,
};
inline constexpr std::size_t kWizardTextCount = 11;

// The components whose texts a language gives, in the order of LanguageTexts::Components.
inline constexpr const char* kComponentNames[] = {
    "lblWelcome",   "lblWillInstall", "lblLicense", "lblLicenseTip", "lblAgreement", "lblFolder",
    "lblFolderTip", "lblSetupFolder", "gbFolder",   "btnBrowse",     "lblNeedSize",  "chkSCOnDesktop",
    "chkSCOnQuick", "lblComplete",    "lblClose",   "chkRunOnExit",
};
inline constexpr std::size_t kComponentCount = sizeof kComponentNames / sizeof kComponentNames[0];

// The built-in agreement, line by line: a line for every product, or only for freeware
// or only for shareware.
enum class AgreementLineFor : unsigned char { All, Freeware, Shareware };
struct AgreementLine {
    AgreementLineFor For;
    const char16_t* Text;
};

// The uninstaller's words.
enum class UninstText : std::size_t {
    Caption,
    Confirm,
    Running,
    NotInstalledHere,
    Done,
    DoneAtRestart,
    AnotherRuns,
    Incomplete,
    InUse,
    Kept,
};
inline constexpr std::size_t kUninstTextCount = 10;

// The antivirus conflict notice (Chinese only: only the Chinese wizard shows it), {D} the
// product's label: its caption, its content and the confirmation of the copied address.
extern const char16_t* const kConflictCaption;
extern const char16_t* const kConflictContent;
extern const char16_t* const kConflictCopied;

}  // namespace stp
