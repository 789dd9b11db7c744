// The languages an installer can speak, one row each, and each language's texts (one
// file a language, below product/languages/). The wizard, the uninstaller, the guard and
// stp all take a language as a row of kLanguages; nothing tests for a particular one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "product/ProductTable.h"
#include "product/TextSets.h"

namespace stp {

// Every text a language gives, each a template of product/TextSets.h's placeholders.
struct LanguageTexts {
    const char16_t* Wizard[kWizardTextCount];
    // In the order of kComponentNames; null keeps the form layout's own text.
    const char16_t* Components[kComponentCount];
    const char16_t* Uninst[kUninstTextCount];
    const char16_t* RunningProgram;  // the guard's message, {D} the program's title
    const char16_t* RunningProgramCaption;
    const char16_t* UnsafeDllSearch;
    const char16_t* AnotherSetup;  // {D} the display name
    const char16_t* BadSwitch;     // followed by the switch
    const char16_t* Installing;    // the passive window's line, {D} the display name
    const char16_t* TakeOverFolder;
    const char16_t* UntrustedFolder;  // both {D} the folder
    // The folder page's choice of a product for either scope: for all users, or for the
    // user alone.
    const char16_t* ForAllUsers;
    const char16_t* ForMeOnly;
    // The built-in agreement, line by line; null: the English one.
    const AgreementLine* Agreement = nullptr;
    std::size_t AgreementSize = 0;
};

// How the wizard sets its fonts: as the Chinese layout, as the English layout, or in the
// system's UI font of the language's script (FontFace where Windows has one, else the
// message font).
enum class FontRule : std::uint8_t { ChineseLayout, EnglishLayout, SystemUi };

enum class TextDirection : std::uint8_t { LeftToRight, RightToLeft };

// Windows' language identifiers: the primary language in the low ten bits.
constexpr std::uint16_t PrimaryOf(std::uint16_t LangId) { return LangId & 0x3ff; }

struct LanguageRow {
    const char* Tag;                 // as product.ini, TextMode and /LANG= name it
    const char* Name;                // in English, as the docs name it
    const char* Alias;               // what TextMode has always called it ("0", "2"); null
    std::uint16_t Served[4];         // the user languages (LANGIDs) it is the exact one for; 0 ends
    std::uint16_t ResourceLanguage;  // the version resource's language
    const LanguageTexts* Texts;
    FontRule Font = FontRule::SystemUi;
    const char16_t* FontFace = nullptr;
    TextDirection Direction = TextDirection::LeftToRight;
    // The settings it reads where the product's name, publisher, copyright line, web
    // address and agreement file have a setting of their own; a language without one
    // takes the per-language keys (DisplayName.<tag>...) and then English's.
    std::optional<Setting> DisplayName{}, Publisher{}, Copyright{}, License{};
    Setting Web = Setting::WebHome;
    const char16_t* SidePicture = u"ImageLeft2";  // the welcome and finish pages' picture
    bool NamesFoundTitle = false;                 // the guard names the title it found, not the English one
    bool AntivirusNotice = false;                 // Finish may show the antivirus notice
};

extern const LanguageRow kLanguages[15];
inline constexpr std::size_t kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

// The two text sets every installer carries; without Languages, the only ones.
const LanguageRow& SimplifiedChinese();
const LanguageRow& English();

// The row of a tag (ASCII letters in any case) or of an alias; null for none.
const LanguageRow* FindLanguage(std::u16string_view TagOrAlias);
std::size_t IndexOf(const LanguageRow& Language);

// The languages a product's Languages value names: "all", or tags separated by commas or
// spaces. Empty Text: the two every installer carries. Raises std::invalid_argument,
// naming the word, for a tag that is no row.
std::vector<const LanguageRow*> ParseLanguageList(std::u16string_view Text);
// The value as stp writes it for the stubs: tags, comma-separated, in the list's order.
std::u16string LanguageListText(const std::vector<const LanguageRow*>& Languages);

// The language among Carried (not empty) for a user whose display language is UserLangId:
// the exact one, then one of the same primary language (the first such), then English
// when carried, else the first carried.
const LanguageRow& PickLanguage(const std::vector<const LanguageRow*>& Carried, std::uint16_t UserLangId);

// The language Choice (TextMode's value, or /LANG='s) names among Carried: a tag or an
// alias; "auto" picks by UserLangId. Null when it names none that is carried.
const LanguageRow* ChosenLanguage(std::u16string_view Choice, const std::vector<const LanguageRow*>& Carried,
                                  std::uint16_t UserLangId);

// The string-table entries of the per-language settings, one per row, and the agreement
// resource's name: DisplayName.<tag> at kDisplayNameStrings + the row's index, and so on.
inline constexpr std::uint16_t kLanguagesString = 2014;  // the Languages value, as LanguageListText
inline constexpr std::uint16_t kDisplayNameStrings = 2100;
inline constexpr std::uint16_t kPublisherStrings = 2200;
std::u16string LicenseResourceName(const LanguageRow& Language);  // "License.<tag>"

// The per-language keys of product.ini, as prefixes of the tag.
struct LanguageSettingRow {
    const char* Prefix;         // "DisplayName." ...
    std::uint16_t FirstString;  // 0: a file carried as resource LicenseResourceName
    SettingCheck Check;
    std::optional<Setting> LanguageRow::*Own;  // the row's own setting, which the key may not override
    const char* Help;
};
inline constexpr LanguageSettingRow kLanguageSettings[] = {
    {"DisplayName.", kDisplayNameStrings, SettingCheck::KeyName, &LanguageRow::DisplayName,
     "the product's name in that language's wizard and uninstall entry (default: DisplayNameEnglish)"},
    {"Publisher.", kPublisherStrings, SettingCheck::Any, &LanguageRow::Publisher,
     "the uninstall entry's publisher in that language (default: PublisherEnglish)"},
    {"License.", 0, SettingCheck::LicenseFile, &LanguageRow::License,
     "a UTF-8 text file here: that language's whole agreement (default: the English one)"},
};

}  // namespace stp
