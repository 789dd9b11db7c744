/*
 * Reads and checks a product folder: its product.ini settings, the per-language keys, the
 * agreement and art files, and that a payload list exists. ReadProductFolder drives everything in
 * a fixed order. ReadSettings turns the ini's lines into a map keyed by normalised name, with each
 * line's number. Each known setting is then checked by CheckValue or given its default. Languages
 * is parsed and TextMode resolved against it, because the per-language keys, checked next, need
 * the carried languages. Last come the art files, and the @2x pictures are compared with their 1x
 * pictures once all bytes are read. Faults are mostly raised as ProductError, prefixed with the
 * file and line.
 */
#include "tools/stp/ProductFolder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "datatable/Convert.h"
#include "datatable/Errors.h"
#include "datatable/Text.h"
#include "package/NativePath.h"
#include "pe/ResourceBuilders.h"
#include "pe/VersionInfo.h"

namespace stp::tool {

namespace fs = std::filesystem;

// A compile-time check: if the Languages setting's string id and kLanguagesString ever differ, the
// build stops.
static_assert(SettingOf(Setting::Languages).StringId == kLanguagesString,
              "Languages is written where the stubs read it");

namespace {

std::string Trim(const std::string& text) {
    // Only spaces and tabs are stripped; an empty or all-blank text gives an empty string.
    // Example: "  a b\t" gives first 2 and last 4, so substr(2, 3) is "a b".
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A name Windows takes for a file: no reserved character, no control character, no
// trailing dot or blank, and no device name.
bool IsWindowsFileName(const std::u16string& name) {
    // An empty name, or one ending in a dot or blank, fails before any character is scanned.
    if (name.empty() || name.back() == u'.' || name.back() == u' ') return false;
    for (const char16_t c : name) {
        if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return false;
    }
    // Only the part before the first dot is compared, so "con.txt" and "Con.tar.gz" are refused
    // too; with no dot, find gives npos and the whole name is compared.
    const std::u16string stem = name.substr(0, name.find(u'.'));
    for (const char16_t* device :
         {u"CON",  u"PRN",  u"AUX",  u"NUL",  u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6", u"COM7",
          u"COM8", u"COM9", u"LPT1", u"LPT2", u"LPT3", u"LPT4", u"LPT5", u"LPT6", u"LPT7", u"LPT8", u"LPT9"}) {
        if (EqualsIgnoringAsciiCase(stem, device)) return false;
    }
    return true;
}

// Letters and digits; a per-language key adds its prefix's dot and a tag's hyphens.
bool IsKeyName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        // The cast keeps bytes above 0x7F from reaching isalnum as negative values. Dots and
        // hyphens pass anywhere here; ReadSettings checks next whether the key is known.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    return true;
}

// The language a tag names (ASCII letters in any case); null for none. An alias ("0")
// is no tag.
const LanguageRow* TaggedLanguage(std::u16string_view tag) {
    const LanguageRow* row = FindLanguage(tag);
    // FindLanguage may also accept an alias such as "0". Comparing with the row's own tag keeps
    // only real tags, in any ASCII case.
    return row && EqualsIgnoringAsciiCase(tag, FromUtf8(row->Tag)) ? row : nullptr;
}

// The per-language setting a key is one of, its tag the rest; null for none.
const LanguageSettingRow* PerLanguageSetting(const std::string& key) {
    for (const LanguageSettingRow& row : kLanguageSettings)
        if (key.size() > std::string_view(row.Prefix).size() && key.rfind(row.Prefix, 0) == 0) return &row;
    return nullptr;
}

// A per-language key with its tag as the language's row writes it, so that DisplayName.DE
// and DisplayName.de are one key; an unknown tag stays as written, to be named.
std::string NormalKey(const std::string& key) {
    const LanguageSettingRow* setting = PerLanguageSetting(key);
    if (!setting) return key;
    const LanguageRow* language = TaggedLanguage(FromUtf8(key.substr(std::string_view(setting->Prefix).size())));
    // Example: DisplayName.DE and DisplayName.de both become the prefix plus the row's own tag.
    // Keys that are not per-language come back unchanged.
    return language ? LanguageKey(*setting, *language) : key;
}

// Settings by key with the line each came from.
std::map<std::string, std::pair<std::u16string, int>> ReadSettings(const fs::path& ini) {
    std::istringstream in(ReadWholeFile(ini));
    std::map<std::string, std::pair<std::u16string, int>> settings;
    std::string line;
    // Lines are numbered from 1 for the messages.
    for (int number = 1; std::getline(in, line); ++number) {
        // A UTF-8 byte-order mark is looked for only at the start of the first line.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark
        // Drops the carriage return of CRLF line endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = ini.string() + ":" + std::to_string(number) + ": ";
        const std::string text = Trim(line);
        // A comment must start its line. In "a = b # c" the value keeps "# c".
        if (text.empty() || text[0] == '#') continue;
        const std::size_t equals = text.find('=');
        const std::string written = equals == std::string::npos ? text : Trim(text.substr(0, equals));
        // A line without '=' fails, and so does "= x", whose empty name IsKeyName refuses.
        if (equals == std::string::npos || !IsKeyName(written)) throw ProductError(where + "expected NAME = value");
        if (!FindSetting(written) && !PerLanguageSetting(written))
            throw ProductError(where + "unknown setting '" + written + "'");
        // The duplicate check runs on the normalised name, so DisplayName.DE after DisplayName.de
        // is reported with the first one's line.
        const std::string name = NormalKey(written);
        if (settings.count(name))
            throw ProductError(where + "'" + name + "' set again (first on line " +
                               std::to_string(settings[name].second) + ")");
        // The value is trimmed and converted from UTF-8. An empty value is accepted here; whether
        // it may be empty is CheckValue's to say.
        settings[name] = {FromUtf8(Trim(text.substr(equals + 1))), number};
    }
    return settings;
}

std::string Where(const fs::path& ini, int line) { return ini.string() + ":" + std::to_string(line) + ": "; }

// Checks one value by its kind, the setting's row choosing the kind. It returns quietly or throws
// a ProductError that names the file and line.
void CheckValue(const fs::path& ini, const std::string& name, SettingCheck check, const std::u16string& value,
                int line) {
    const std::string where = Where(ini, line);
    switch (check) {
    case SettingCheck::Any: return;
    case SettingCheck::TextMode:
        // Whether the product carries the language is SetTextMode's to say.
        if (value != u"auto" && !FindLanguage(value))
            throw ProductError(where +
                               "TextMode must be 0 (Chinese), 2 (English), a language's tag (stp docs languages) "
                               "or auto, not '" +
                               ToUtf8(value) + "'");
        return;
    case SettingCheck::Languages:
        // A value of only commas and blanks names no language.
        if (value.find_first_not_of(u", \t") == std::u16string::npos)
            throw ProductError(where + "Languages must name at least one language: all, or tags such as de, fr, en");
        try {
            ParseLanguageList(value);
        } catch (const std::invalid_argument& e) {
            // ParseLanguageList's invalid_argument becomes a ProductError carrying the line.
            throw ProductError(where + "Languages: " + e.what() + " (stp docs languages lists the tags)");
        }
        return;
    case SettingCheck::YesNo:
        if (value != u"yes" && value != u"no")
            throw ProductError(where + name + " must be yes or no, not '" + ToUtf8(value) + "'");
        return;
    case SettingCheck::Scope:
        if (!ReadScope(value))
            throw ProductError(where + "Scope must be machine, user or both, not '" + ToUtf8(value) + "'");
        return;
    case SettingCheck::EntryKind:
        if (value != u"basic" && value != u"full")
            throw ProductError(where + name + " must be basic or full, not '" + ToUtf8(value) + "'");
        return;
    case SettingCheck::LicenseFile:
        // Only a non-empty name is checked here. The file itself is read by CheckedLicense.
        if (value.empty()) throw ProductError(where + name + " must name a text file of the product folder");
        return;
    case SettingCheck::KeyName:
        // An empty fault string means the name can serve as the registry key.
        if (const std::string fault = RegistryKeyNameFault(value); !fault.empty())
            throw ProductError(where + name + " cannot name the uninstall entry's registry key: " + fault);
        return;
    case SettingCheck::Freeware:
        if (value.empty() || !ParseBoolean(value))
            throw ProductError(where + "Freeware must be a number or True/False, not '" + ToUtf8(value) + "'");
        return;
    // These four kinds share the not-empty check. NotEmpty stops after it; the others must also
    // fit a file name.
    case SettingCheck::NotEmpty:
    case SettingCheck::FileNamePart:
    case SettingCheck::Version:
    case SettingCheck::ExeName:
        if (value.empty()) throw ProductError(where + name + " must not be empty");
        if (check == SettingCheck::NotEmpty) return;
        // These make file names: the program's, the installation folder's, the installer's.
        if (!IsWindowsFileName(value))
            throw ProductError(where + name + " '" + ToUtf8(value) +
                               "' cannot be part of a file name (no \\ / : * ? \" < > |, control characters, "
                               "trailing dot or blank, or device name)");
        if (check == SettingCheck::Version) {
            try {
                // The value is only parsed for the check; its Error is rethrown with the line.
                pe::ParseVersionNumbers(value);
            } catch (const Error& e) {
                throw ProductError(where + "Version must begin with a number: " + e.what());
            }
        }
        // The size test keeps substr in range. "Tool.EXE" is refused in any ASCII case.
        if (check == SettingCheck::ExeName && value.size() >= 4 &&
            EqualsIgnoringAsciiCase(value.substr(value.size() - 4), u".exe"))
            throw ProductError(where + "ExeName is the program's name without .exe");
        return;
    }
}

// Well-formed UTF-8: no stray or missing continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Reads the lead byte: 0xxxxxxx gives 0 more bytes, 110xxxxx 1, 1110xxxx 2, 11110xxx 3. A
        // continuation byte or F8 and above gives -1.
        const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // A sequence must fit before the end. For ASCII the added 1 makes this test never fail.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
        // 0x3F >> extra masks the lead byte's payload bits: 0x1F, 0x0F or 0x07.
        std::uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // A code below the least value for its length is overlong; for example, C0 80 decodes to
        // 0, under 0x80. For "é", C3 A9 gives 0x03 << 6 | 0x29 = 0xE9, which passes.
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// An agreement file's text: a file of the product folder, not empty, UTF-8 (a byte-order
// mark is dropped), at most kMaxLicenseBytes.
std::string CheckedLicense(const ProductFolder& product, const std::string& key, int line) {
    const std::string where = Where(product.Ini(), line) + key + ": ";
    // The name is taken relative to the product folder.
    const fs::path file = product.Dir / NativePath(product.Value(key));
    if (!fs::is_regular_file(file)) throw ProductError(where + file.string() + ": no such file");
    const auto size = fs::file_size(file);
    // The size is checked before reading, so an oversized file is never loaded.
    if (size > kMaxLicenseBytes)
        throw ProductError(where + file.string() + ": " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(kMaxLicenseBytes) + " an agreement may have");
    std::string text = ReadWholeFile(file);
    // The byte-order mark is dropped before the emptiness and UTF-8 checks see the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // Text of only blanks and line breaks counts as empty.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw ProductError(where + file.string() + ": empty");
    if (!IsUtf8(text)) throw ProductError(where + file.string() + ": not UTF-8 text");
    return text;
}

// The file's bytes, once they are known to be of their kind.
std::string CheckedArt(const fs::path& file, ArtKind kind) {
    if (!fs::is_regular_file(file)) throw ProductError(file.string() + ": missing");
    std::string bytes = ReadWholeFile(file);
    try {
        switch (kind) {
        case ArtKind::Jpeg:
            // A JPEG needs at least 4 bytes starting with FF D8 FF; nothing more of it is checked
            // here.
            if (bytes.size() < 4 || bytes.compare(0, 3, "\xFF\xD8\xFF") != 0)
                throw ProductError(file.string() + ": not a JPEG picture");
            break;
        // A bitmap or icon is checked by building its resource data and dropping the result. Any
        // Error from that becomes a ProductError naming the file.
        case ArtKind::Bitmap: pe::BitmapResourceData(bytes); break;
        case ArtKind::Icon: pe::IconGroupResources(pe::ResourceId::Named(u"CHECK"), bytes, 1); break;
        }
    } catch (const Error& e) {
        throw ProductError(file.string() + ": " + e.what());
    }
    return bytes;
}

// Read as unsigned so the shifts below never sign-extend.
unsigned Byte(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// A picture's width and height as its header gives them: a JPEG's first frame header,
// a bitmap's information header. Both were checked for their kind before.
std::pair<int, int> PictureSize(const std::string& bytes, ArtKind kind) {
    if (kind == ArtKind::Bitmap) {
        // A bitmap header shorter than 26 bytes gives 0 x 0.
        if (bytes.size() < 26) return {0, 0};
        auto int32 = [&](std::size_t at) {
            return static_cast<std::int32_t>(Byte(bytes, at) | Byte(bytes, at + 1) << 8 | Byte(bytes, at + 2) << 16 |
                                             Byte(bytes, at + 3) << 24);
        };
        // Width and height are little-endian 32-bit values at offsets 18 and 22. A top-down bitmap
        // stores a negative height, hence abs.
        return {int32(18), std::abs(int32(22))};
    }
    // The scan starts after the FF D8 start marker.
    std::size_t at = 2;
    // 9 bytes cover a marker, its length, the precision and the frame's height and width.
    while (at + 9 <= bytes.size() && Byte(bytes, at) == 0xFF) {
        const unsigned marker = Byte(bytes, at + 1);
        const std::size_t length = Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3);
        // C0 to CF are frame headers except C4, C8 and CC.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // The header holds the height at +5 and the width at +7; the pair is returned width first.
        if (frame)
            return {static_cast<int>(Byte(bytes, at + 7) << 8 | Byte(bytes, at + 8)),
                    static_cast<int>(Byte(bytes, at + 5) << 8 | Byte(bytes, at + 6))};
        // The segment length counts its own two bytes but not the marker. Example: at 2 with
        // length 16, the next marker is at 20.
        at += 2 + length;
    }
    // No frame header found gives 0 x 0.
    return {0, 0};
}

// A "@2x" picture must be its 1x picture at twice the size, or it would be drawn
// stretched.
void CheckDouble(const ProductFolder& product, const ArtFile& art) {
    const ArtFile* single = nullptr;
    for (const ArtFile& a : kArtFiles)
        if (std::string(a.FileName) == art.DoubleOf) single = &a;
    const auto [w, h] = PictureSize(product.Bytes(art), art.Kind);
    const auto [w1, h1] = PictureSize(product.Bytes(*single), single->Kind);
    // Example: a 1x picture of 164 x 314 needs a @2x picture of 328 x 628.
    if (w != 2 * w1 || h != 2 * h1)
        throw ProductError(product.Art(art).string() + ": " + std::to_string(w) + " x " + std::to_string(h) +
                           " pixels, not twice the " + std::to_string(w1) + " x " + std::to_string(h1) + " of " +
                           single->FileName);
}

// The carried languages as a message names them.
std::string CarriedText(const ProductFolder& product) {
    const std::string tags = ToUtf8(LanguageListText(product.Languages));
    return product.Given.count("Languages") ? "Languages lists " + tags : "without Languages it carries " + tags;
}

// A per-language key product.ini gives: a known tag, of a language the product carries
// that has no setting of its own for it, its value checked as the setting's.
void CheckPerLanguage(ProductFolder& product, const std::string& key, const std::u16string& value, int line) {
    const std::string where = Where(product.Ini(), line);
    // The dereference relies on ReadSettings: a key that FindSetting does not know got in only
    // because PerLanguageSetting found it.
    const LanguageSettingRow& setting = *PerLanguageSetting(key);
    const std::string tag = key.substr(std::string_view(setting.Prefix).size());
    const LanguageRow* language = TaggedLanguage(FromUtf8(tag));
    // An unknown tag reaches here because NormalKey left it as written.
    if (!language)
        throw ProductError(where + key + ": '" + tag +
                           "' is no language stp knows (stp docs languages lists the tags)");
    if (const std::optional<Setting> own = language->*setting.Own)
        throw ProductError(where + key + ": " + language->Tag + " has a setting of its own for it: set " +
                           SettingOf(*own).Key + " instead");
    // This needs product.Languages, so ReadProductFolder calls it only after parsing Languages.
    if (std::find(product.Languages.begin(), product.Languages.end(), language) == product.Languages.end())
        throw ProductError(where + key + ": the installer does not carry " + language->Tag + " (" +
                           CarriedText(product) + "); add it to Languages");
    CheckValue(product.Ini(), key, setting.Check, value, line);
    product.Settings[key] = value;
    product.Given.insert(key);
    // An agreement file named by a per-language key is read and checked like the main one.
    if (setting.Check == SettingCheck::LicenseFile) product.FileBytes[key] = CheckedLicense(product, key, line);
}

}  // namespace

std::string LanguageKey(const LanguageSettingRow& Setting, const LanguageRow& Language) {
    // The tag is written as the language's row writes it; NormalKey builds keys the same way.
    return Setting.Prefix + std::string(Language.Tag);
}

const LanguageSettingRow& LanguageSettingOf(std::optional<Setting> LanguageRow::*Own) {
    for (const LanguageSettingRow& row : kLanguageSettings)
        if (row.Own == Own) return row;
    // Thrown when no row of kLanguageSettings holds that member pointer.
    throw std::logic_error("no per-language setting stands in for that setting");
}

// The stored value was rewritten to its kScopeNames form when read; Machine is used if it cannot
// be read.
InstallScope ProductFolder::Scope() const { return ReadScope(Value("Scope")).value_or(InstallScope::Machine); }

const LanguageRow& ProductFolder::VersionLanguage() const {
    // "auto", or any value FindLanguage does not know, falls back to English.
    const LanguageRow* language = FindLanguage(Value("TextMode"));
    return language ? *language : English();
}

std::u16string ProductFolder::InLanguage(const LanguageSettingRow& setting, const LanguageRow& language) const {
    // A language with a setting of its own for this row always uses that setting.
    if (const std::optional<Setting> own = language.*setting.Own) return Value(SettingOf(*own).Key);
    // An empty one is no string at all to the stubs.
    const auto given = Settings.find(LanguageKey(setting, language));
    if (given != Settings.end() && !given->second.empty()) return given->second;
    // Otherwise English's own setting gives the text.
    return Value(SettingOf(*(English().*setting.Own)).Key);
}

void SetTextMode(ProductFolder& product, const std::u16string& mode, const std::string& where) {
    // FindLanguage accepts aliases here too, so "0" and "2" name their languages.
    const LanguageRow* named = FindLanguage(mode);
    if (mode != u"auto" && !named)
        throw ProductError(where +
                           "TextMode must be 0 (Chinese), 2 (English), a language's tag (stp docs languages) "
                           "or auto, not '" +
                           ToUtf8(mode) + "'");
    // A named language must be one the installer carries; "auto" needs no check.
    if (named && std::find(product.Languages.begin(), product.Languages.end(), named) == product.Languages.end())
        throw ProductError(where + "TextMode " + ToUtf8(mode) + " names " + named->Tag +
                           ", which the installer does not carry (" + CarriedText(product) +
                           "): set TextMode = auto or a listed tag" +
                           (product.Given.count("Languages") ? "" : ", or list it in Languages"));
    // An alias stays as written: without Languages the installer is as it always was.
    const bool alias = named && named->Alias && mode == FromUtf8(named->Alias);
    // Example: "0" stays "0", while "DE" is written as the row's tag.
    product.Settings["TextMode"] = named && !alias ? FromUtf8(named->Tag) : mode;
}

std::string ReadWholeFile(const fs::path& file) {
    // Opening at the end lets tellg give the size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw ProductError(file.string() + ": cannot be read");
    // Read in one piece: a package may be hundreds of megabytes.
    const std::streamoff size = in.tellg();
    // tellg gives -1 for a stream that cannot seek.
    if (size < 0) throw ProductError(file.string() + ": not a file that can be read whole");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read leaves the stream failed.
    if (!in) throw ProductError(file.string() + ": cannot be read");
    return bytes;
}

ProductFolder ReadProductFolder(const fs::path& dir) {
    if (!fs::is_directory(dir)) throw ProductError(dir.string() + ": no such product folder");
    ProductFolder product;
    product.Dir = dir;
    if (!fs::is_regular_file(product.Ini())) throw ProductError(product.Ini().string() + ": missing");
    const auto settings = ReadSettings(product.Ini());
    // Goes through the known settings in kSettings order. A missing one takes its default, unless
    // it is required.
    for (const SettingRow& setting : kSettings) {
        const auto found = settings.find(setting.Key);
        if (found == settings.end()) {
            if (setting.Required)
                throw ProductError(product.Ini().string() + ": no " + setting.Key + " (a required setting)");
            product.Settings[setting.Key] = setting.Default;
            continue;
        }
        CheckValue(product.Ini(), setting.Key, setting.Check, found->second.first, found->second.second);
        product.Settings[setting.Key] = found->second.first;
        // Written as the stubs compare it.
        if (setting.Check == SettingCheck::Scope)
            product.Settings[setting.Key] = kScopeNames[static_cast<std::size_t>(*ReadScope(found->second.first))];
        product.Given.insert(setting.Key);
        if (setting.Check == SettingCheck::LicenseFile)
            product.FileBytes[setting.Key] = CheckedLicense(product, setting.Key, found->second.second);
    }
    // Written as the stubs read it: each tag once, as its row writes it.
    product.Languages = ParseLanguageList(product.Value("Languages"));
    if (product.Given.count("Languages")) product.Settings["Languages"] = LanguageListText(product.Languages);
    const auto mode = settings.find("TextMode");
    const auto list = settings.find("Languages");
    // TextMode faults point at TextMode's line if it is given, otherwise at Languages' line noting
    // the TextMode default of 0, otherwise at the file alone.
    SetTextMode(product, product.Value("TextMode"),
                mode != settings.end()   ? Where(product.Ini(), mode->second.second)
                : list != settings.end() ? Where(product.Ini(), list->second.second) + "(no TextMode: 0) "
                                         : product.Ini().string() + ": ");
    // The per-language keys in the order of their lines.
    std::vector<std::pair<int, std::string>> perLanguage;
    // The map is ordered by key, so the per-language keys are sorted by line number. That way the
    // first fault reported is the earliest line.
    for (const auto& [key, value] : settings)
        if (!FindSetting(key)) perLanguage.push_back({value.second, key});
    std::sort(perLanguage.begin(), perLanguage.end());
    for (const auto& [line, key] : perLanguage) CheckPerLanguage(product, key, settings.at(key).first, line);
    for (const ArtFile& art : kArtFiles) {
        // A missing @2x picture is skipped; any other art file must exist, or CheckedArt throws.
        if (art.DoubleOf && !fs::exists(product.Art(art))) continue;
        product.ArtBytes[art.FileName] = CheckedArt(product.Art(art), art.Kind);
    }
    // Runs after the loop above, so both pictures' bytes are read before they are compared.
    for (const ArtFile& art : kArtFiles)
        if (art.DoubleOf && product.Has(art)) CheckDouble(product, art);
    // Only the payload list's presence is checked here, not its lines.
    if (!fs::is_regular_file(product.Payload())) throw ProductError(product.Payload().string() + ": missing");
    return product;
}

}  // namespace stp::tool
