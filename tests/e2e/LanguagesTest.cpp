// The demo product in every language (tests/e2e/languages): the wizard in the user's
// display language, a full install in a few of them undone by an uninstaller started in
// English, and /LANG= without a person. Wine takes the user's language from the locale of
// the process's own Unix side, and a program started from this one keeps this one's:
// languages.sh runs this program once for each user language below, under its locale
// (filter */<Locale>), and once more in English (filter English*) after them all.
#include "tests/e2e/EndToEnd.h"

#include "product/UninstallEntry.h"
#include "uninst/UninstTexts.h"

namespace stp::e2e {
namespace {

// A user of the wizard: the Unix locale languages.sh starts this program under (the
// case's name), what Windows calls the user's language then, and the language the
// wizard must speak to that user.
struct UserLanguage {
    const char* Locale;
    std::uint16_t LangId;
    const char* Speaks;  // a row's tag
    const char* Shots;   // the screenshots' name; null: none
    bool Installs = false;
};

constexpr UserLanguage kUsers[] = {
    {"zh_CN", 0x0804, "zh-Hans", "zh-Hans"},
    {"en_US", 0x0409, "en", "en"},
    {"zh_TW", 0x0404, "zh-Hant", "zh-Hant"},
    {"ru_RU", 0x0419, "ru", "ru"},
    {"es_ES", 0x0c0a, "es", "es"},
    {"pt_BR", 0x0416, "pt-BR", "pt-BR"},
    {"de_DE", 0x0407, "de", "de", true},
    {"ja_JP", 0x0411, "ja", "ja", true},
    {"fr_FR", 0x040c, "fr", "fr"},
    {"ko_KR", 0x0412, "ko", "ko"},
    {"pl_PL", 0x0415, "pl", "pl"},
    {"tr_TR", 0x041f, "tr", "tr"},
    {"it_IT", 0x0410, "it", "it"},
    {"nl_NL", 0x0413, "nl", "nl"},
    {"ar_SA", 0x0401, "ar", "ar", true},
    // No exact row: one of the same primary language, else English.
    {"de_AT", 0x0c07, "de", nullptr},
    {"sv_SE", 0x041d, "en", nullptr},
};

void PrintTo(const UserLanguage& user, std::ostream* out) { *out << user.Locale << " speaks " << user.Speaks; }

const std::u16string kFile = u"Karvel-3.40-setup-languages.exe";

const LanguageRow& RowOf(const char* tag) {
    const LanguageRow* row = FindLanguage(FromUtf8(tag));
    if (!row) throw std::logic_error(std::string("no language ") + tag);
    return *row;
}

// The product's name in a language, as tests/e2e/languages/product.ini gives it.
std::u16string NameIn(const LanguageRow& language) {
    static const std::pair<const char*, const char16_t*> kOwnNames[] = {
        {"zh-Hans", u"Orvane画图"},
        {"de", u"Orvane Karvel Zeichnen"},
        {"ja", u"Orvane カーベル"},
        {"ar", u"أورفان كارفل"},
    };
    for (const auto& [tag, name] : kOwnNames)
        if (&RowOf(tag) == &language) return name;
    return u"Orvane Karvel";
}

std::u16string CopyrightIn(const LanguageRow& language) {
    return language.Copyright == Setting::CopyrightAuthor
               ? u"版权所有 © 2008-2012 Orvane画图作者。保留所有权利。"
               : u"Copyright © 2008-2012 Orvane Software. All rights reserved.";
}

bool MirroredWindow(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0; }

// The controls each page must show, beside the buttons; every text the language gives
// a showing control is checked wherever it shows.
const std::vector<const char16_t*> kPageControls[] = {
    {u"lblWelcome", u"lblWillInstall"},
    {u"lblLicense", u"lblAgreement", u"Memo2"},
    {u"lblFolder", u"lblSetupFolder", u"gbFolder", u"btnBrowse", u"lblNeedSize", u"lblFreeSize", u"chkSCOnDesktop"},
    {u"lblComplete", u"lblClose", u"chkRunOnExit"},
};

class InUserLanguage : public SetupEndToEnd, public ::testing::WithParamInterface<UserLanguage> {
protected:
    // Nothing of the earlier runs is forgotten: the English run undoes their installs.
    void SetUp() override {
        CreateDirectoryW(ToWide(kWork).c_str(), nullptr);
        ASSERT_EQ(GetUserDefaultUILanguage(), GetParam().LangId)
            << "not run as " << GetParam().Locale << ": languages.sh starts it under LANG=" << GetParam().Locale
            << ".UTF-8 with the locale compiled";
    }
    void TearDown() override {}

    const LanguageRow& Speaks() const { return RowOf(GetParam().Speaks); }

    void StartWizard() {
        const std::u16string name = NameIn(Speaks());
        WizardTexts texts = WizardTextsIn(Speaks(), name, u"3.40", u"6 MB");
        ASSERT_NO_FATAL_FAILURE(Start({GetParam().Speaks, kFile, -1, name, texts.Caption, texts}));
        EXPECT_EQ(MirroredWindow(wizard_), Speaks().Direction == TextDirection::RightToLeft)
            << "the window's layout (WS_EX_LAYOUTRTL)";
    }

    // Page (1 to 4) shows, in the language: the window's title, the buttons, the page's
    // controls and every text the language gives a control that shows.
    void ExpectPage(int page) {
        const char16_t* panels[] = {u"pnlStep1", u"pnlStep2", u"pnlStep3", u"pnlStep4"};
        ASSERT_TRUE(Eventually([&] { return Showing(panels[page - 1]); })) << "no page " << page;
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(ToUtf8(WindowText(wizard_)), ToUtf8(texts_.Caption));
        const std::u16string next[] = {texts_.CaptionNext, texts_.CaptionAgree, texts_.CaptionInstall,
                                       texts_.CaptionFinish};
        EXPECT_EQ(ToUtf8(Control(u"btnNext").Text), ToUtf8(next[page - 1]));
        if (page < 4) {
            EXPECT_EQ(ToUtf8(Control(u"btnClose").Text), ToUtf8(texts_.CaptionCancel));
        }
        if (page == 2 || page == 3) {
            EXPECT_EQ(ToUtf8(Control(u"btnPrev").Text), ToUtf8(texts_.CaptionBack));
        }
        for (const char16_t* name : kPageControls[page - 1])
            EXPECT_TRUE(Showing(name)) << ToUtf8(name) << " does not show";
        for (const auto& [name, text] : texts_.Components) {
            const ControlInfo control = Control(FromUtf8(name).c_str());
            if (control.Showing) {
                EXPECT_EQ(ToUtf8(control.Text), ToUtf8(text)) << name;
            }
        }
        if (page == 2) {
            const LanguageRow& language = Speaks();
            EXPECT_EQ(AgreementLines(Control(u"Memo2").Text),
                      BuiltInAgreement(language, NameIn(language), true, CopyrightIn(language)))
                << "the agreement";
        }
        if (page == 3) {
            const std::u16string free = Control(u"lblFreeSize").Text;
            EXPECT_EQ(ToUtf8(free.substr(0, texts_.FreeSizePrefix.size())), ToUtf8(texts_.FreeSizePrefix));
        }
    }

    void Next(int toPage) {
        Click(Control(u"btnNext"));
        ASSERT_NO_FATAL_FAILURE(ExpectPage(toPage));
    }

    // The wizard as the screen shows it, into languages.sh's folder as <Shots>-page<N>.png.
    void Photograph(int page) {
        if (!GetParam().Shots) return;
        // Its painting waits for an empty queue; languages.sh takes the picture again until
        // it is drawn.
        AwaitPostedMessages(Control(u"btnNext"), kWaitMs);
        const RECT r = WindowRect(wizard_);
        AskRunScript(u"shot", {FromUtf8(std::string(GetParam().Shots) + "-page" + std::to_string(page)),
                               FromUtf8(std::to_string(r.left)), FromUtf8(std::to_string(r.top)),
                               FromUtf8(std::to_string(r.right)), FromUtf8(std::to_string(r.bottom))});
    }
};

// Pages 1 to 3 in the user's language, photographed; closed there.
TEST_P(InUserLanguage, TheWizardSpeaksIt) {
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(ExpectPage(1));
    ASSERT_NO_FATAL_FAILURE(Photograph(1));
    ASSERT_NO_FATAL_FAILURE(Next(2));
    ASSERT_NO_FATAL_FAILURE(Next(3));
    ASSERT_NO_FATAL_FAILURE(Photograph(3));
    Click(Control(u"btnClose"));
    EXPECT_EQ(setup_->Wait(kWaitMs), DWORD(ecCancelled));
}

INSTANTIATE_TEST_SUITE_P(Users, InUserLanguage, ::testing::ValuesIn(kUsers),
                         [](const auto& info) { return std::string(info.param.Locale); });

// Where a language's install goes: a folder of its own, so that the installs stand side
// by side until the English run.
std::u16string FolderOf(const LanguageRow& language) { return u"C:\\Apps\\Karvel-" + FromUtf8(language.Tag); }

std::vector<UserLanguage> Installing() {
    std::vector<UserLanguage> users;
    for (const UserLanguage& user : kUsers)
        if (user.Installs) users.push_back(user);
    return users;
}

class InstallInUserLanguage : public InUserLanguage {};

// Through every page to the end; the uninstall entry named, and its language recorded,
// as the language says.
TEST_P(InstallInUserLanguage, InstallsThroughTheWizard) {
    const LanguageRow& language = Speaks();
    const std::u16string name = NameIn(language);
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, kUninstallRoot + name);
    RemoveTree(FolderOf(language));
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(Next(2));
    ASSERT_NO_FATAL_FAILURE(Next(3));
    ASSERT_NO_FATAL_FAILURE(SetFolder(FolderOf(language)));
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(ExpectPage(4));
    ASSERT_NO_FATAL_FAILURE(SetUncheckedRunOnExit());
    ASSERT_NO_FATAL_FAILURE(Finish());
    EXPECT_EQ(setup_->Wait(kWaitMs), 0u);
    const std::u16string key = kUninstallRoot + name;
    EXPECT_EQ(ToUtf8(RegReadStringValue(HKEY_LOCAL_MACHINE, key, u"DisplayName")), ToUtf8(name));
    EXPECT_EQ(RegReadDwordValue(HKEY_LOCAL_MACHINE, key, kLanguageValue),
              std::optional<std::uint32_t>(language.ResourceLanguage));
    EXPECT_TRUE(Exists(FolderOf(language) + u"\\Uninst.exe"));
}

INSTANTIATE_TEST_SUITE_P(Users, InstallInUserLanguage, ::testing::ValuesIn(Installing()),
                         [](const auto& info) { return std::string(info.param.Locale); });

// The English run, after the others.
class EnglishUser : public SetupEndToEnd {
protected:
    void SetUp() override {
        CreateDirectoryW(ToWide(kWork).c_str(), nullptr);
        ASSERT_EQ(GetUserDefaultUILanguage(), 0x0409) << "not run in English: languages.sh starts it under en_US.UTF-8";
    }
    void TearDown() override {}

    // Uninstalls what the run as User installed, started as its entry says, the test
    // going on to the next language when one fails.
    static void UninstallsInItsLanguage(const UserLanguage& user) {
        const LanguageRow& language = RowOf(user.Speaks);
        SCOPED_TRACE(language.Tag);
        const std::u16string name = NameIn(language);
        const std::u16string key = kUninstallRoot + name;
        const std::u16string command = RegReadStringValue(HKEY_LOCAL_MACHINE, key, u"UninstallString");
        ASSERT_FALSE(command.empty()) << "no installation in " << language.Tag
                                      << ": languages.sh installs it first, as " << user.Locale;
        const auto [uninst, arguments] = SplitCommand(command);
        const std::u16string program = uninst;
        EXPECT_EQ(ToUtf8(program), ToUtf8(FolderOf(language) + u"\\Uninst.exe"));
        test::TestProcess uninstaller(ToWide(program), ToWide(arguments));
        const UninstTexts texts = MakeUninstTexts(language, name);
        const bool mirrored = language.Direction == TextDirection::RightToLeft;
        for (const std::u16string& said : {texts.Confirm, texts.Done}) {
            const auto box = FindMessageBox(uninstaller.Id(), texts.Caption, kWaitMs);
            ASSERT_TRUE(box) << "no message box " << ToUtf8(texts.Caption);
            EXPECT_EQ(ToUtf8(box->Text), ToUtf8(said));
            EXPECT_EQ(MirroredWindow(box->Handle), mirrored) << "the message box's layout (WS_EX_LAYOUTRTL)";
            PostMessageW(box->Handle, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(Eventually([&] { return !IsWindow(box->Handle); })) << "the box stays";
        }
        EXPECT_EQ(uninstaller.Wait(kWaitMs), 0u);
        HKEY entry = nullptr;
        EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, ToWide(key).c_str(), 0, KEY_READ, &entry), ERROR_SUCCESS)
            << "the uninstall entry is still there";
        if (entry) RegCloseKey(entry);
        EXPECT_TRUE(Eventually([&] { return !Exists(program); })) << "Uninst.exe is still there";
    }

    // The program an uninstall entry's command names (quoted or not), and what follows it.
    static std::pair<std::u16string, std::u16string> SplitCommand(const std::u16string& command) {
        if (command.empty() || command[0] != u'"') return {command, {}};
        const std::size_t end = command.find(u'"', 1);
        std::u16string rest = end == std::u16string::npos ? u"" : command.substr(end + 1);
        while (!rest.empty() && rest[0] == u' ') rest.erase(0, 1);
        return {command.substr(1, end - 1), rest};
    }
};

// Every language has a user it is picked for.
TEST_F(EnglishUser, EveryLanguageHasAUser) {
    for (const LanguageRow& language : kLanguages)
        EXPECT_TRUE(std::any_of(std::begin(kUsers), std::end(kUsers), [&](const UserLanguage& user) {
            return &RowOf(user.Speaks) == &language;
        })) << language.Tag;
}

// The uninstallers of the installs of the earlier runs, each started by its entry's command in this
// English process, ask and end in the install's language (mirrored for a right-to-left
// one), and take the entry away. Before the silent install below, whose German entry
// would be the German install's.
TEST_F(EnglishUser, TheUninstallerSpeaksTheInstallsLanguage) {
    for (const UserLanguage& user : Installing()) UninstallsInItsLanguage(user);
}

// /LANG=de /S in an English process: a German installation, its entry named and
// recorded so; undone quietly.
TEST_F(EnglishUser, LangPicksTheLanguageOfASilentInstall) {
    const LanguageRow& german = RowOf("de");
    const std::u16string key = kUninstallRoot + NameIn(german);
    ASSERT_TRUE(RegReadStringValue(HKEY_LOCAL_MACHINE, key, u"DisplayName").empty())
        << "the German install through the wizard is still there";
    test::TestProcess setup(ToWide(BinDir() + kFile), L"/LANG=de /S");
    ASSERT_EQ(setup.Wait(kWaitMs), 0u);
    EXPECT_EQ(ToUtf8(RegReadStringValue(HKEY_LOCAL_MACHINE, key, u"DisplayName")), "Orvane Karvel Zeichnen");
    EXPECT_EQ(ToUtf8(RegReadStringValue(HKEY_LOCAL_MACHINE, key, u"Publisher")), "Orvane Software GmbH");
    EXPECT_EQ(RegReadDwordValue(HKEY_LOCAL_MACHINE, key, kLanguageValue), std::optional<std::uint32_t>(0x0407));
    EXPECT_TRUE(RegReadStringValue(HKEY_LOCAL_MACHINE, kUninstallRoot + u"Orvane Karvel", u"DisplayName").empty())
        << "an English entry too";
    const auto [program, arguments] = SplitCommand(RegReadStringValue(HKEY_LOCAL_MACHINE, key, u"UninstallString"));
    ASSERT_TRUE(Exists(program)) << ToUtf8(program);
    test::TestProcess uninstaller(ToWide(program), L"/S");
    EXPECT_EQ(uninstaller.Wait(kWaitMs), 0u);
    EXPECT_TRUE(RegReadStringValue(HKEY_LOCAL_MACHINE, key, u"DisplayName").empty());
}

}  // namespace
}  // namespace stp::e2e
