/*
 * Reads the product's settings from the running module's string table and UTF-8 text resources,
 * falling back to the setting table's defaults. ConfiguredLanguage picks one of CarriedLanguages.
 * The per-language getters then resolve name, publisher and agreement for that language in three
 * tiers: the language's own setting, a per-language entry indexed from a base string id, and
 * English.
 */
#include "ui/ProductConfig.h"

#include <windows.h>

#include <exception>
#include <optional>

#include "datatable/Convert.h"
#include "datatable/Text.h"
#include "ui/Resources.h"
#include "ui/Wide.h"

namespace stp {

std::u16string ProductString(Setting Id) { return LoadResString(SettingOf(Id).StringId); }

std::u16string ProductValue(Setting Id) {
    // A setting with no string id (zero) is never looked up, and an empty entry also yields the
    // table's Default.
    std::u16string value = SettingOf(Id).StringId ? ProductString(Id) : std::u16string();
    return value.empty() ? std::u16string(SettingOf(Id).Default) : value;
}

InstallScope ProductInstallScope() { return ReadScope(ProductValue(Setting::Scope)).value_or(InstallScope::Machine); }

// Compared ignoring ASCII case, so "YES" counts as true but "1" or "true" do not.
bool ProductFlag(Setting Id) { return EqualsIgnoringAsciiCase(ProductValue(Id), u"yes"); }

std::vector<const LanguageRow*> CarriedLanguages() {
    try {
        return ParseLanguageList(LoadResString(kLanguagesString));
    } catch (const std::exception&) {
        // stp build writes none it does not know; a damaged list is the default one.
        return ParseLanguageList(u"");
    }
}

const LanguageRow& ConfiguredLanguage(std::u16string_view Choice) {
    const std::vector<const LanguageRow*> carried = CarriedLanguages();
    const std::u16string mode = Choice.empty() ? ProductString(Setting::TextMode) : std::u16string(Choice);
    const LanguageRow* chosen = ChosenLanguage(mode, carried, GetUserDefaultUILanguage());
    // A Choice that names no carried language falls back to what TextMode selects, by calling the
    // overload with no choice.
    if (!chosen && !Choice.empty()) return ConfiguredLanguage();
    return chosen ? *chosen : *carried.front();
}

const LanguageRow& ConfiguredLanguage() { return ConfiguredLanguage(std::u16string_view()); }

namespace {

// The UTF-8 text resource Name the product carries, as UTF-16; empty when it carries none.
std::u16string TextResource(const std::u16string& Name) {
    const std::wstring name = ToWide(Name);
    const wchar_t* type = reinterpret_cast<const wchar_t*>(kStpTextType);
    if (!HasResource(name.c_str(), type)) return {};
    const std::vector<std::uint8_t> bytes = LoadResourceData(name.c_str(), type);
    return FromUtf8(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

std::u16string ProductFileText(Setting Id) {
    const char16_t* name = SettingOf(Id).Resource;
    return name ? TextResource(name) : std::u16string();
}

namespace {

// A per-language setting: the language's own, else the product's per-language entry, else English's.
std::u16string PerLanguage(const LanguageRow& Language, std::optional<Setting> LanguageRow::*Own,
                           std::uint16_t FirstString, Setting English, bool Value) {
    const std::optional<Setting> own = Language.*Own;
    if (own) return Value ? ProductValue(*own) : ProductString(*own);
    // Per-language entries are consecutive: with FirstString 100 and a language at index 3, entry
    // 103 is read.
    const std::u16string given = LoadResString(static_cast<UINT>(FirstString + IndexOf(Language)));
    if (!given.empty()) return given;
    // Value decides whether English falls back to the table's default: the publisher passes true
    // and does, the display name passes false and does not.
    return Value ? ProductValue(English) : ProductString(English);
}

}  // namespace

std::u16string ProductDisplayName(const LanguageRow& Language) {
    return PerLanguage(Language, &LanguageRow::DisplayName, kDisplayNameStrings, Setting::DisplayNameEnglish, false);
}

std::u16string ProductPublisher(const LanguageRow& Language) {
    return PerLanguage(Language, &LanguageRow::Publisher, kPublisherStrings, Setting::PublisherEnglish, true);
}

std::u16string ProductAgreement(const LanguageRow& Language) {
    // A language with its own License setting uses that file text even when it is empty, without
    // trying the named resource.
    if (Language.License) return ProductFileText(*Language.License);
    const std::u16string own = TextResource(LicenseResourceName(Language));
    return own.empty() ? ProductFileText(Setting::LicenseEnglish) : own;
}

}  // namespace stp
