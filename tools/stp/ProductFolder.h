// A product folder, the input of stp build: product.ini (one "Name = value" setting a
// line), art/ (side pictures, header bitmap, icons) and payload.txt (the files to
// install, the program among them, as stp pack reads a manifest).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "product/Languages.h"
#include "product/ProductTable.h"

namespace stp::tool {

// A product folder that cannot make an installer; the message names the file, and the
// line or key, that is wrong.
class ProductError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The per-language key of Setting for Language, as product.ini names it ("DisplayName.de").
std::string LanguageKey(const LanguageSettingRow& Setting, const LanguageRow& Language);
// The row of kLanguageSettings that stands in for a language's own setting Own.
const LanguageSettingRow& LanguageSettingOf(std::optional<Setting> LanguageRow::*Own);

struct ProductFolder {
    std::filesystem::path Dir;
    // By key, every key of kSettings present; the per-language keys product.ini gives too,
    // their tags as the language's row writes them.
    std::map<std::string, std::u16string> Settings;
    std::map<std::string, std::string> ArtBytes;   // by art file name, read and checked
    std::set<std::string> Given;                   // the keys product.ini gives
    std::map<std::string, std::string> FileBytes;  // a file-valued setting's file, by key
    std::uint32_t EstimatedKB = 0;                 // the payload's size, once packed
    std::vector<const LanguageRow*> Languages;     // the languages it carries, as Languages lists them

    std::filesystem::path Ini() const { return Dir / "product.ini"; }
    std::filesystem::path Payload() const { return Dir / "payload.txt"; }
    std::filesystem::path Art(const ArtFile& art) const { return Dir / "art" / art.FileName; }
    const std::u16string& Value(const std::string& key) const { return Settings.at(key); }
    bool Has(const ArtFile& art) const { return ArtBytes.count(art.FileName) != 0; }
    bool IsGiven(const SettingRow& setting) const { return Given.count(setting.Key) != 0; }
    // Whom the installer installs for (Scope).
    InstallScope Scope() const;
    // The language of the version resource: TextMode's, English for auto.
    const LanguageRow& VersionLanguage() const;
    // What Language's wizard and uninstall entry take for a per-language setting: the
    // language's own setting, else its per-language key when not empty, else English's.
    std::u16string InLanguage(const LanguageSettingRow& setting, const LanguageRow& language) const;
    const std::string& Bytes(const ArtFile& art) const { return ArtBytes.at(art.FileName); }
};

// Reads and checks product.ini and art/: every required key present once, no unknown
// key, Languages known tags, TextMode 0, 2, auto or a carried language's tag, a
// per-language key only for a listed language without a setting of its own, Freeware a
// number or True/False, Scope machine, user or both (kept in lower case), ExeName a bare
// file name, each required art file present and of its kind, a "@2x" picture twice its
// 1x picture's size. Raises ProductError.
ProductFolder ReadProductFolder(const std::filesystem::path& dir);

// Makes Mode (as TextMode or --text-mode gives it, Where naming it in errors) the
// product's text mode, a tag written as its row writes it. Raises ProductError for one
// that names no language the product carries.
void SetTextMode(ProductFolder& product, const std::u16string& mode, const std::string& where);

// The file's bytes; raises ProductError naming it.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace stp::tool
