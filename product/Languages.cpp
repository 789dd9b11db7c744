/*
 * Defines the table of languages and the lookups over it: by tag or alias, by a product's
 * Languages list, and by the user's display language. Languages are passed around as pointers into
 * kLanguages, and IndexOf turns such a pointer back into a position. ParseLanguageList reads the
 * Languages value into the carried rows and LanguageListText writes them back. PickLanguage and
 * ChosenLanguage then choose one carried row for the session.
 */
#include "product/Languages.h"

#include <algorithm>
#include <stdexcept>

#include "datatable/Convert.h"
#include "datatable/Text.h"

namespace stp {

// The rows below hold only the addresses of these texts.
extern const LanguageTexts kEnglishTexts;
extern const LanguageTexts kSimplifiedChineseTexts;
extern const LanguageTexts kTraditionalChineseTexts;
extern const LanguageTexts kRussianTexts;
extern const LanguageTexts kSpanishTexts;
extern const LanguageTexts kBrazilianPortugueseTexts;
extern const LanguageTexts kGermanTexts;
extern const LanguageTexts kJapaneseTexts;
extern const LanguageTexts kFrenchTexts;
extern const LanguageTexts kKoreanTexts;
extern const LanguageTexts kPolishTexts;
extern const LanguageTexts kTurkishTexts;
extern const LanguageTexts kItalianTexts;
extern const LanguageTexts kDutchTexts;
extern const LanguageTexts kArabicTexts;

// The two specified sets first (their fonts, pictures and settings are the layout's own),
// then by how many desktop users read them.
const LanguageRow kLanguages[15] = {
    {.Tag = "zh-Hans",
     .Name = "Chinese (Simplified)",
     .Alias = "0",
     .Served = {0x0804, 0x1004},
     .ResourceLanguage = 0x0804,
     .Texts = &kSimplifiedChineseTexts,
     .Font = FontRule::ChineseLayout,
     .DisplayName = Setting::DisplayNameChinese,
     .Publisher = Setting::PublisherChinese,
     .Copyright = Setting::CopyrightAuthor,
     .License = Setting::LicenseChinese,
     .Web = Setting::WebChinese,
     .SidePicture = u"ImageLeft0",
     .NamesFoundTitle = true,
     .AntivirusNotice = true},
    {.Tag = "en",
     .Name = "English",
     .Alias = "2",
     .Served = {0x0409},
     .ResourceLanguage = 0x0409,
     .Texts = &kEnglishTexts,
     .Font = FontRule::EnglishLayout,
     .DisplayName = Setting::DisplayNameEnglish,
     .Publisher = Setting::PublisherEnglish,
     .Copyright = Setting::CopyrightMaker,
     .License = Setting::LicenseEnglish},
    {.Tag = "zh-Hant",
     .Name = "Chinese (Traditional)",
     .Alias = nullptr,
     .Served = {0x0404, 0x0c04, 0x1404},
     .ResourceLanguage = 0x0404,
     .Texts = &kTraditionalChineseTexts,
     .FontFace = u"Microsoft JhengHei UI"},
    {.Tag = "ru",
     .Name = "Russian",
     .Alias = nullptr,
     .Served = {0x0419},
     .ResourceLanguage = 0x0419,
     .Texts = &kRussianTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "es",
     .Name = "Spanish",
     .Alias = nullptr,
     .Served = {0x0c0a, 0x040a},
     .ResourceLanguage = 0x0c0a,
     .Texts = &kSpanishTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "pt-BR",
     .Name = "Portuguese (Brazil)",
     .Alias = nullptr,
     .Served = {0x0416},
     .ResourceLanguage = 0x0416,
     .Texts = &kBrazilianPortugueseTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "de",
     .Name = "German",
     .Alias = nullptr,
     .Served = {0x0407},
     .ResourceLanguage = 0x0407,
     .Texts = &kGermanTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "ja",
     .Name = "Japanese",
     .Alias = nullptr,
     .Served = {0x0411},
     .ResourceLanguage = 0x0411,
     .Texts = &kJapaneseTexts,
     .FontFace = u"Yu Gothic UI"},
    {.Tag = "fr",
     .Name = "French",
     .Alias = nullptr,
     .Served = {0x040c},
     .ResourceLanguage = 0x040c,
     .Texts = &kFrenchTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "ko",
     .Name = "Korean",
     .Alias = nullptr,
     .Served = {0x0412},
     .ResourceLanguage = 0x0412,
     .Texts = &kKoreanTexts,
     .FontFace = u"Malgun Gothic"},
    {.Tag = "pl",
     .Name = "Polish",
     .Alias = nullptr,
     .Served = {0x0415},
     .ResourceLanguage = 0x0415,
     .Texts = &kPolishTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "tr",
     .Name = "Turkish",
     .Alias = nullptr,
     .Served = {0x041f},
     .ResourceLanguage = 0x041f,
     .Texts = &kTurkishTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "it",
     .Name = "Italian",
     .Alias = nullptr,
     .Served = {0x0410},
     .ResourceLanguage = 0x0410,
     .Texts = &kItalianTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "nl",
     .Name = "Dutch",
     .Alias = nullptr,
     .Served = {0x0413},
     .ResourceLanguage = 0x0413,
     .Texts = &kDutchTexts,
     .FontFace = u"Segoe UI"},
    {.Tag = "ar",
     .Name = "Arabic",
     .Alias = nullptr,
     .Served = {0x0401},
     .ResourceLanguage = 0x0401,
     .Texts = &kArabicTexts,
     .FontFace = u"Segoe UI",
     .Direction = TextDirection::RightToLeft},
};

// Both depend on the table's order: moving either row changes what these return and what
// ParseLanguageList falls back to.
const LanguageRow& SimplifiedChinese() { return kLanguages[0]; }
const LanguageRow& English() { return kLanguages[1]; }

namespace {

// b is checked for null before it is converted, so a row without that name never matches.
bool SameTag(std::u16string_view a, const char* b) { return b && EqualsIgnoringAsciiCase(a, FromUtf8(b)); }

}  // namespace

// The first row wins whose tag matches in any letter case or whose alias matches exactly, so "0"
// finds Simplified Chinese and "2" English.
const LanguageRow* FindLanguage(std::u16string_view TagOrAlias) {
    for (const LanguageRow& row : kLanguages)
        if (SameTag(TagOrAlias, row.Tag) || (row.Alias && TagOrAlias == FromUtf8(row.Alias))) return &row;
    return nullptr;
}

// A pointer difference from the table's start, so English gives 1; Language must be a row of
// kLanguages itself, not a copy, for the result to be an index.
std::size_t IndexOf(const LanguageRow& Language) { return static_cast<std::size_t>(&Language - kLanguages); }

// Example "en, all": en adds English, all adds all 15 rows, and de-duplication keeps first
// occurrences, giving English followed by the other 14 in table order.
std::vector<const LanguageRow*> ParseLanguageList(std::u16string_view Text) {
    std::vector<const LanguageRow*> list;
    std::size_t start = 0;
    // Tabs separate words too, and runs of separators such as ", ," yield no empty word.
    const auto separator = [](char16_t c) { return c == u',' || c == u' ' || c == u'\t'; };
    while (start < Text.size()) {
        if (separator(Text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < Text.size() && !separator(Text[end])) ++end;
        const std::u16string_view word = Text.substr(start, end - start);
        start = end;
        // "all" is matched in any letter case and may stand beside tags.
        if (EqualsIgnoringAsciiCase(word, u"all")) {
            for (const LanguageRow& row : kLanguages) list.push_back(&row);
            continue;
        }
        const LanguageRow* row = nullptr;
        // Only tags are accepted here, unlike FindLanguage, so an alias such as "0" raises.
        for (const LanguageRow& candidate : kLanguages)
            if (SameTag(word, candidate.Tag)) row = &candidate;
        // The list built so far is dropped; nothing partial is returned.
        if (!row) throw std::invalid_argument("'" + ToUtf8(std::u16string(word)) + "' is no language stp knows");
        list.push_back(row);
    }
    // Only words add rows, so a Text of separators alone also falls back to the two defaults.
    if (list.empty()) return {&SimplifiedChinese(), &English()};
    // The first occurrence keeps its place, so the order the product wrote decides the carried
    // order that PickLanguage's later passes depend on.
    std::vector<const LanguageRow*> unique;
    for (const LanguageRow* row : list)
        if (std::find(unique.begin(), unique.end(), row) == unique.end()) unique.push_back(row);
    return unique;
}

// No comma goes before the first tag: [zh-Hans, en] gives "zh-Hans,en", which ParseLanguageList
// reads back to the same list.
std::u16string LanguageListText(const std::vector<const LanguageRow*>& Languages) {
    std::u16string text;
    for (const LanguageRow* row : Languages) text += (text.empty() ? u"" : u",") + FromUtf8(row->Tag);
    return text;
}

const LanguageRow& PickLanguage(const std::vector<const LanguageRow*>& Carried, std::uint16_t UserLangId) {
    // Exact match over every Served entry; the nonzero test keeps a UserLangId of 0 from matching
    // the zero padding.
    for (const LanguageRow* row : Carried)
        for (const std::uint16_t served : row->Served)
            if (served && served == UserLangId) return *row;
    // Only Served[0]'s primary language is compared: a user on 0x080a gets Spanish (0x0c0a shares
    // primary 0x0a) when no carried row serves 0x080a exactly.
    for (const LanguageRow* row : Carried)
        if (PrimaryOf(row->Served[0]) == PrimaryOf(UserLangId)) return *row;
    // English is preferred wherever it sits in Carried.
    for (const LanguageRow* row : Carried)
        if (row == &English()) return *row;
    // Carried.front() needs a non-empty list, which the callers must ensure.
    return *Carried.front();
}

const LanguageRow* ChosenLanguage(std::u16string_view Choice, const std::vector<const LanguageRow*>& Carried,
                                  std::uint16_t UserLangId) {
    // "auto" is matched in any letter case; anything else goes through FindLanguage, so aliases
    // are accepted.
    if (EqualsIgnoringAsciiCase(Choice, u"auto")) return &PickLanguage(Carried, UserLangId);
    const LanguageRow* row = FindLanguage(Choice);
    // A known language that is not carried gives null, just like an unknown name.
    return row && std::find(Carried.begin(), Carried.end(), row) != Carried.end() ? row : nullptr;
}

// English gives "License.en"; the tag's case is kept as the row spells it.
std::u16string LicenseResourceName(const LanguageRow& Language) { return u"License." + FromUtf8(Language.Tag); }

}  // namespace stp
