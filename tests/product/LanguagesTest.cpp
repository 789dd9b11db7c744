// The language table: every language's texts complete and usable as the wizard uses them,
// the pick by the user's language, the Languages value and the /LANG= switch.
#include "product/Languages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "datatable/Text.h"
#include "product/SetupCommandLine.h"

namespace stp {
namespace {

// Returns the row's tag, or "(none)" for a null row, so a failed lookup prints readably in
// EXPECT_EQ instead of being dereferenced.
std::string Tag(const LanguageRow* row) { return row ? row->Tag : "(none)"; }

// Every text of a language, named, with English's text of the same place.
struct NamedText {
    // Names the slot in failure messages: an index such as "Wizard[3]" for the arrays, the
    // component's name, or the member's own name.
    std::string Name;
    // Null where the language gives no text for this slot; the first test accepts that only for
    // the two specified sets.
    const char16_t* Text;
    // English's text at the same slot, the reference for placeholders and trailing breaks; it may
    // itself be null.
    const char16_t* English;
};

// Flattens every text slot in a fixed order: the wizard texts by index, the components by
// kComponentNames, the uninstaller texts by index, then the ten single members. That gives
// kWizardTextCount + kComponentCount + kUninstTextCount + 10 entries, each paired with English's
// text in the same slot.
std::vector<NamedText> TextsOf(const LanguageTexts& t) {
    // English's Texts is dereferenced without a check, so the English row must always carry a text
    // set.
    const LanguageTexts& e = *English().Texts;
    std::vector<NamedText> all;
    for (std::size_t i = 0; i < kWizardTextCount; ++i)
        all.push_back({"Wizard[" + std::to_string(i) + "]", t.Wizard[i], e.Wizard[i]});
    for (std::size_t i = 0; i < kComponentCount; ++i)
        all.push_back({kComponentNames[i], t.Components[i], e.Components[i]});
    for (std::size_t i = 0; i < kUninstTextCount; ++i)
        all.push_back({"Uninst[" + std::to_string(i) + "]", t.Uninst[i], e.Uninst[i]});
    all.push_back({"RunningProgram", t.RunningProgram, e.RunningProgram});
    all.push_back({"RunningProgramCaption", t.RunningProgramCaption, e.RunningProgramCaption});
    all.push_back({"UnsafeDllSearch", t.UnsafeDllSearch, e.UnsafeDllSearch});
    all.push_back({"AnotherSetup", t.AnotherSetup, e.AnotherSetup});
    all.push_back({"BadSwitch", t.BadSwitch, e.BadSwitch});
    all.push_back({"Installing", t.Installing, e.Installing});
    all.push_back({"TakeOverFolder", t.TakeOverFolder, e.TakeOverFolder});
    all.push_back({"UntrustedFolder", t.UntrustedFolder, e.UntrustedFolder});
    all.push_back({"ForAllUsers", t.ForAllUsers, e.ForAllUsers});
    all.push_back({"ForMeOnly", t.ForMeOnly, e.ForMeOnly});
    return all;
}

// Collects the character between each "{" and the "}" two places later, so only one-character
// placeholders count. It uses a multiset so repeats matter and order does not: u"{0} of {1}{0}"
// gives {'0','0','1'}. The bound i + 2 < size keeps text[i + 2] in range, and a text shorter than
// three characters gives an empty set.
std::multiset<char16_t> Placeholders(std::u16string_view text) {
    std::multiset<char16_t> found;
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == u'{' && text[i + 2] == u'}') found.insert(text[i + 1]);
    return found;
}

// True only when the last two characters are "\n\n"; a text of one character, or one ending in a
// single "\n", gives false.
bool EndsWithBreak(std::u16string_view text) { return text.size() >= 2 && text.substr(text.size() - 2) == u"\n\n"; }

// The access key of a caption: the character after a single "&", in lower case; 0 for none.
char16_t AccessKey(std::u16string_view caption) {
    // Stops one short of the end, so a trailing lone "&" gives no key. An "&&" is a literal
    // ampersand: the extra ++i skips its second half. For "Save && &Exit" the pair at 5 and 6 is
    // skipped and the "&" at 8 gives 'e'.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        const char16_t c = caption[i + 1];
        // Lowers only ASCII A to Z; any other character is returned unchanged.
        return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    }
    return 0;
}

// The new languages give every text the wizard shows, with English's placeholders and
// breaks; the two specified sets may leave a component to the layout.
TEST(Languages, EveryLanguageGivesEveryTextWithEnglishsPlaceholders) {
    for (const LanguageRow& row : kLanguages) {
        SCOPED_TRACE(row.Tag);
        // English and SimplifiedChinese are matched by address, so English() and
        // SimplifiedChinese() must return references to these table rows.
        const bool specified = &row == &English() || &row == &SimplifiedChinese();
        for (const NamedText& t : TextsOf(*row.Texts)) {
            if (!t.Text) {
                // A null text passes only in a specified set and only where English has that text.
                // English's own null would fail, because its reference is itself.
                EXPECT_TRUE(specified && t.English) << t.Name << " is missing";
                continue;
            }
            // A text that is present must not be empty, in every language.
            EXPECT_FALSE(std::u16string_view(t.Text).empty()) << t.Name;
            // The specified sets are exempt from matching English's placeholders and breaks.
            if (specified) continue;
            // Multiset equality: a translation must use the same placeholders the same number of
            // times as English, in any order.
            EXPECT_EQ(Placeholders(t.Text), Placeholders(t.English)) << t.Name << ": " << ToUtf8(t.Text);
            EXPECT_EQ(EndsWithBreak(t.Text), EndsWithBreak(t.English)) << t.Name << " (a list follows it)";
        }
    }
}

// The buttons that show together keep apart their access keys: the Next button's four
// captions against Back, and Browse on the folder page.
TEST(Languages, ButtonsShownTogetherHaveTheirOwnAccessKeys) {
    for (const LanguageRow& row : kLanguages) {
        // English's Back and Browse captions share their key, so its row is exempt.
        if (&row == &English()) continue;  // its specified "&Back" and "&Browse" share B
        SCOPED_TRACE(row.Tag);
        // Indexes the row's wizard texts by the enum's value.
        const auto wizard = [&](WizardText id) { return row.Texts->Wizard[static_cast<std::size_t>(id)]; };
        const char16_t back = AccessKey(wizard(WizardText::CaptionBack));
        for (const WizardText next : {WizardText::CaptionNext, WizardText::CaptionAgree, WizardText::CaptionInstall}) {
            const char16_t key = AccessKey(wizard(next));
            // A key of 0 means the caption has no access key, so it cannot clash; a caption only
            // fails by repeating Back's key.
            EXPECT_TRUE(key == 0 || key != back) << ToUtf8(wizard(next));
        }
        const char16_t* browse = row.Texts->Components[9];
        // Index 9 is hard-coded above; this assert fails if the component table is reordered,
        // instead of letting the test check the wrong caption.
        ASSERT_STREQ(kComponentNames[9], "btnBrowse");
        // A null Browse caption is left to the layout, so there is nothing to compare.
        if (!browse) continue;
        const char16_t key = AccessKey(browse);
        for (const WizardText shown : {WizardText::CaptionBack, WizardText::CaptionInstall})
            EXPECT_TRUE(key == 0 || key != AccessKey(wizard(shown))) << ToUtf8(browse);
    }
}

TEST(Languages, RowsAreDistinctAndFoundByTagOrAlias) {
    std::set<std::string> tags;
    // Each Served id may belong to at most one row, and each row's ResourceLanguage must differ
    // from every other row's.
    std::set<std::uint16_t> served, resources;
    for (const LanguageRow& row : kLanguages) {
        EXPECT_TRUE(tags.insert(row.Tag).second) << row.Tag;
        EXPECT_TRUE(resources.insert(row.ResourceLanguage).second) << row.Tag;
        for (const std::uint16_t id : row.Served) {
            // Zero ids in Served are not checked, so any number of rows may hold them.
            if (id) EXPECT_TRUE(served.insert(id).second) << row.Tag << " serves " << id << " twice";
        }
        // Every tag must find its own row again through FindLanguage.
        EXPECT_EQ(FindLanguage(FromUtf8(row.Tag)), &row);
    }
    // The aliases "0" and "2" name Chinese and English. Lookup ignores letter case ("PT-br" finds
    // pt-BR). An unknown tag gives null, and so does "auto", which is a choice rather than a
    // language.
    EXPECT_EQ(FindLanguage(u"0"), &SimplifiedChinese());
    EXPECT_EQ(FindLanguage(u"2"), &English());
    EXPECT_EQ(Tag(FindLanguage(u"PT-br")), "pt-BR");
    EXPECT_EQ(FindLanguage(u"sv"), nullptr);
    EXPECT_EQ(FindLanguage(u"auto"), nullptr);
}

TEST(Languages, PicksTheUsersLanguageThenItsPrimaryThenEnglishThenTheFirst) {
    // Parses each case's carried text; "" gives the default list and "all" gives every row.
    const auto list = [](const char16_t* text) { return ParseLanguageList(text); };
    struct Case {
        const char16_t* carried;
        std::uint16_t user;
        const char* expected;
    };
    // For 0x0807 with "all", the low ten bits, 0x07, match German's 0x0407, so the primary
    // language picks de. For 0x041d with "de,fr" nothing matches and English is not carried, so
    // the first listed, de, wins.
    const Case cases[] = {
        // Without Languages: Chinese for every Chinese user, English for everyone else.
        {u"", 0x0804, "zh-Hans"},
        {u"", 0x0404, "zh-Hans"},
        {u"", 0x0407, "en"},
        {u"all", 0x0407, "de"},
        {u"all", 0x0807, "de"},  // Swiss German: the same primary language
        {u"all", 0x0404, "zh-Hant"},
        {u"all", 0x0c04, "zh-Hant"},
        {u"all", 0x1404, "zh-Hant"},
        {u"all", 0x1004, "zh-Hans"},
        {u"all", 0x0816, "pt-BR"},  // Portugal's Portuguese
        {u"all", 0x041d, "en"},     // Swedish: not carried
        {u"all", 0x3801, "ar"},     // Arabic of the Emirates
        {u"zh-Hans zh-Hant", 0x0404, "zh-Hant"},
        {u"zh-Hant zh-Hans", 0x0804, "zh-Hans"},
        {u"zh-Hans", 0x0c04, "zh-Hans"},
        {u"de,fr", 0x041d, "de"},  // no English: the first listed
        {u"de, fr ,en", 0x041d, "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tag(&PickLanguage(list(c.carried), c.user)), c.expected)
            << ToUtf8(c.carried) << " for " << std::hex << c.user;
}

TEST(Languages, ChoiceNamesACarriedLanguageOrPicksForAuto) {
    // The carried list, in the order of the Languages value; the user's language 0x0411 is the
    // same in every line below.
    const std::vector<const LanguageRow*> carried = ParseLanguageList(u"de,ja,en");
    // "auto" hands the pick to the user's language, which gives ja here.
    EXPECT_EQ(Tag(ChosenLanguage(u"auto", carried, 0x0411)), "ja");
    EXPECT_EQ(Tag(ChosenLanguage(u"DE", carried, 0x0411)), "de");
    EXPECT_EQ(Tag(ChosenLanguage(u"2", carried, 0x0411)), "en");
    // "0" is a known alias, but a named language must also be carried, so the result is null.
    EXPECT_EQ(ChosenLanguage(u"0", carried, 0x0411), nullptr);  // Chinese is not carried
    EXPECT_EQ(ChosenLanguage(u"fr", carried, 0x0411), nullptr);
    EXPECT_EQ(ChosenLanguage(u"xx", carried, 0x0411), nullptr);
}

TEST(Languages, TheLanguagesValueListsKnownTagsOnce) {
    EXPECT_EQ(ParseLanguageList(u"all").size(), kLanguageCount);
    // Tags are read in any case, separated by commas or spaces. A repeat is dropped: "DE" and "de"
    // keep one de, in first-seen order, and the text joins them with commas.
    EXPECT_EQ(ToUtf8(LanguageListText(ParseLanguageList(u" DE,fr  de ja"))), "de,fr,ja");
    // An empty value carries the default pair, Chinese first.
    EXPECT_EQ(ToUtf8(LanguageListText(ParseLanguageList(u""))), "zh-Hans,en");
    // An unknown tag in the list throws rather than being dropped.
    EXPECT_THROW(ParseLanguageList(u"de,sv"), std::invalid_argument);
}

TEST(SetupCommandLine, LangNamesAKnownLanguageElseItIsNotUnderstood) {
    // /LANG= sets Language, and the other switches on the line are still read.
    const SetupCommandLine german = ParseSetupCommandLine(u"/LANG=de /S");
    EXPECT_EQ(ToUtf8(german.Language), "de");
    EXPECT_EQ(german.Mode, SetupMode::Silent);
    EXPECT_TRUE(german.BadSwitch.empty());
    // The switch name is matched in any letter case.
    EXPECT_EQ(ToUtf8(ParseSetupCommandLine(u"/lang=zh-Hant").Language), "zh-Hant");
    const SetupCommandLine swedish = ParseSetupCommandLine(u"/S /LANG=sv");
    // A language stp does not know is not carried into Language. The whole argument is reported as
    // BadSwitch instead.
    EXPECT_TRUE(swedish.Language.empty());
    EXPECT_EQ(ToUtf8(swedish.BadSwitch), "/LANG=sv");
}

}  // namespace
}  // namespace stp
