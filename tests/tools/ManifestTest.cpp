// stp manifest as a deployment administrator runs it on an installer stp build made: the
// winget manifest's files and values, the Intune text, and the refusals. That the winget
// files follow winget's schemas is winget-schema-test.sh's part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "datatable/Text.h"
#include "pe/ResourceSection.h"
#include "pe/VersionInfo.h"
#include "product/ExitCodes.h"
#include "product/Languages.h"
#include "tests/tools/StpBuildFixture.h"
#include "tools/stp/WingetRules.h"

namespace stp {
namespace {

using test::ReadFile;
using test::Result;
using test::WriteFile;
namespace fs = std::filesystem;

struct IdentifierCase {
    std::u16string publisher, product;
    std::string expected;
};

// Every derived identifier is checked twice: against the expected text, and by
// IsPackageIdentifier, so no case can produce an identifier the schema check would refuse.
TEST(PackageIdentifier, LeavesOutWhatAPartMayNotHoldAndKeepsThirtyTwoCharacters) {
    // Forty characters of one ideograph, eight more than a part may keep, so the expected
    // publisher part is cut to 32 of them.
    const std::u16string cjk40(40, u'画');
    std::u16string emoji40;
    // Each emoji is a surrogate pair, two UTF-16 units, so emoji40 is 80 units long; the expected
    // product part, substr(0, 64), is 32 whole characters and no half pair.
    for (int i = 0; i < 40; ++i) emoji40 += u"\U0001F3A8";
    // The cases cover: blanks dropped, characters a path or the schema forbids dropped (slash,
    // backslash, colon, asterisk, question mark, quotes, angle brackets, bar, tab, newline and
    // other control characters), and the 32-character cut made after the dropping.
    const IdentifierCase cases[] = {
        {u"Orvane Software", u"Orvane Karvel", "OrvaneSoftware.OrvaneKarvel"},
        {u"Hollin Works Ltd.", u"Karvel 3.x Pro", "HollinWorksLtd.Karvel3xPro"},
        {u"A/B\\C:D*E?F\"G<H>I|J",
         u"Tab\tNew\nLine\x7F\x85"
         u"End",
         "ABCDEFGHIJ.TabNewLineEnd"},
        // White space of every kind, as the schema's validators read \s.
        {u"霍林\u3000软件", u"Grüße\u00A0Maler\u2009Pro", "霍林软件.GrüßeMalerPro"},
        // What a part may hold stays, whatever it looks like.
        {u"#1 & Co_-+", u"App (x64) [beta] 'n'", "#1&Co_-+.App(x64)[beta]'n'"},
        // 32 characters, not bytes or UTF-16 units, and counted after the leaving out.
        {std::u16string(40, u'x'), u"A b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9",
         std::string(32, 'x') + ".Abcdefghijklmnopqrstuvwxyz012345"},
        {cjk40, emoji40, ToUtf8(std::u16string(32, u'画')) + "." + ToUtf8(emoji40.substr(0, 64))},
    };
    // Streaming the parts with ToUtf8 lets a failure show which publisher and product gave the
    // wrong identifier.
    for (const IdentifierCase& c : cases) {
        const std::string id = tool::DerivePackageIdentifier(c.publisher, c.product);
        EXPECT_EQ(id, c.expected) << ToUtf8(c.publisher) << " / " << ToUtf8(c.product);
        EXPECT_TRUE(tool::IsPackageIdentifier(id)) << id;
    }
    // A product of only dots and blanks keeps no character; the call must throw runtime_error
    // naming --id, and reaching the line after it is itself a failure.
    try {
        tool::DerivePackageIdentifier(u"Orvane", u". . .");
        ADD_FAILURE() << "a name of dots and blanks gave an identifier";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("give --id"), std::string::npos) << e.what();
    }
}

TEST(PackageIdentifier, IsCheckedAsTheSchemaDoes) {
    // Thirty-two characters is the longest part taken: part32 twice passes, while part32 + "p"
    // gives a 33-character part that is refused.
    const std::string part32(32, 'p');
    const struct {
        std::string id;
        bool valid;
    } cases[] = {
        {"Orvane.Karvel", true},      {"Orvane.Karvel.Beta", true},
        {"霍林.画图", true},          {part32 + "." + part32, true},
        {"a.b.c.d.e.f.g.h", true},    {"Orvane", false},
        {".Karvel", false},           {"Orvane.", false},
        {"Orvane..Karvel", false},    {"Orvane Soft.Karvel", false},
        {"Orvane.Kar/vel", false},    {"Orvane.Kar:vel", false},
        {"Orvane.Kar\tvel", false},   {part32 + "p." + part32, false},
        {"a.b.c.d.e.f.g.h.i", false}, {std::string(), false},
    };
    // The cases show the rules: two to eight dot-separated parts, none empty, no blank, slash,
    // colon or tab, and an empty string refused.
    for (const auto& c : cases) EXPECT_EQ(tool::IsPackageIdentifier(c.id), c.valid) << c.id;
}

// An address of either scheme passes the form check; only an https:// one goes into a
// manifest (--url's http:// is refused, WebHome's left out).
TEST(InstallerUrl, IsAnHttpOrHttpsAddressOnOneLineAndOnlyHttpsIsTaken) {
    const struct {
        std::string url;
        bool valid, https;
    } cases[] = {
        {"https://downloads.example/Karvel-3.40-setup.exe", true, true},
        {"HtTpS://example/x", true, true},
        {"HTTP://example/x?y=1#z", true, false},
        {"http://downloads.example/Karvel-3.40-setup.exe", true, false},
        {"https://" + std::string(2040, 'a'), true, true},
        {"https://" + std::string(2041, 'a'), false, false},
        {"https://", false, false},
        {"ftp://example/setup.exe", false, false},
        {"example/setup.exe", false, false},
        {"https://example/a\nb", false, false},
        {"\xC3\xA8ttps://example/x", false, false},  // no ASCII letter hides in a wider character
    };
    // A bare scheme, another scheme, a missing scheme and a line break inside are all refused by
    // both checks.
    for (const auto& c : cases) {
        EXPECT_EQ(tool::IsInstallerUrl(c.url), c.valid) << c.url;
        EXPECT_EQ(tool::IsHttpsUrl(c.url), c.https) << c.url;
    }
}

// The community repository's layout: manifests/<first character, lower case>/<each part>/<version>.
TEST(ManifestFolders, FollowTheCommunityRepositorysLayout) {
    // The second folder is the identifier's first character in lower case, a whole character even
    // when it takes 3 or 4 UTF-8 bytes; characters without case, such as '#', an ideograph or an
    // emoji, stay as they are.
    const struct {
        std::string id, version;
        std::vector<std::string> expected;
    } cases[] = {
        {"HollinWorksLtd.OrvaneKarvel", "3.40", {"manifests", "h", "HollinWorksLtd", "OrvaneKarvel", "3.40"}},
        {"orvane.Karvel", "1.0-beta", {"manifests", "o", "orvane", "Karvel", "1.0-beta"}},
        {"a.b.c", "2", {"manifests", "a", "a", "b", "c", "2"}},
        {"#1&Co.App", "1", {"manifests", "#", "#1&Co", "App", "1"}},
        // Capitals of the Latin, Greek and Cyrillic letters; what has no case stays.
        {"Éclair.Paint", "1", {"manifests", "é", "Éclair", "Paint", "1"}},
        {"Łódź.Maps", "1", {"manifests", "ł", "Łódź", "Maps", "1"}},
        {"Ĳssel.X", "1", {"manifests", "ĳ", "Ĳssel", "X", "1"}},
        {"Ωmega.App", "1", {"manifests", "ω", "Ωmega", "App", "1"}},
        {"Ёлка.App", "1", {"manifests", "ё", "Ёлка", "App", "1"}},
        {"Жук.App", "1", {"manifests", "ж", "Жук", "App", "1"}},
        {"霍林软件.画图", "3.40", {"manifests", "霍", "霍林软件", "画图", "3.40"}},
        {"\U0001F3A8Art.App", "1", {"manifests", "\U0001F3A8", "\U0001F3A8Art", "App", "1"}},
    };
    // Each dot-separated part of the identifier becomes one folder, so "a.b.c" gives three folders
    // before the version.
    for (const auto& c : cases) EXPECT_EQ(tool::ManifestFolders(c.id, c.version), c.expected) << c.id;
}

// The dates check day edges (86399 is the last second of the first day), leap days in 1972 and
// 2000, 2100 having no 29 February, and 253402300799 as the last second of 9999-12-31.
TEST(UtcDate, IsTheDayOfSourceDateEpochInUtc) {
    const struct {
        std::string seconds, date;
    } days[] = {
        {"0", "1970-01-01"},          {"86399", "1970-01-01"},
        {"86400", "1970-01-02"},      {"68169600", "1972-02-29"},
        {"951782400", "2000-02-29"},  {"951868800", "2000-03-01"},
        {"1700000000", "2023-11-14"}, {"4107456000", "2100-02-28"},
        {"4107542400", "2100-03-01"}, {"253402300799", "9999-12-31"},
    };
    // The argument is a string of decimal seconds, as SOURCE_DATE_EPOCH is read from the
    // environment.
    for (const auto& c : days) EXPECT_EQ(tool::UtcDate(c.seconds), c.date) << c.seconds;
    // Refused: empty, signed, blank-led, exponent and trailing-letter forms, the first second
    // after 9999, and twenty nines, which is larger than any 64-bit unsigned count.
    for (const std::string refused : {"", "-1", "+5", " 1", "1e9", "12x", "253402300800", "99999999999999999999"}) {
        try {
            tool::UtcDate(refused);
            ADD_FAILURE() << "'" << refused << "' gave a date";
        } catch (const std::runtime_error& e) {
            // The error must quote the refused text exactly, so an empty value shows as ''.
            EXPECT_NE(std::string(e.what()).find("SOURCE_DATE_EPOCH '" + refused + "'"), std::string::npos) << e.what();
        }
    }
}

// The default --url for RunInto, and the address the installer manifests are expected to carry.
const char kUrl[] = "https://downloads.example/karvel/setup.exe";

// An installer of the demo product with Unattended = yes and both text sets.
class StpManifest : public test::StpBuild {
public:
    // The base set-up runs first, so every StpManifest test starts from the demo product with
    // Unattended = yes and the settings below.
    void SetUp() override {
        StpBuild::SetUp();
        MakeUnattendedProduct();
    }

    // The loops in the tests below call this again at the start of each case, before that case's
    // own settings.
    void MakeUnattendedProduct() {
        MakeProduct();
        for (const char* line :
             {"Unattended = yes", "TextMode = auto", "PublisherEnglish = Hollin Works Ltd.", "PublisherChinese = 霍林",
              "MakerFolder = Hollin Works", "Description = Paints: layers & #tags"}) {
            // The key is the text before the first blank, so "PublisherEnglish = Hollin Works
            // Ltd." sets PublisherEnglish to the whole line.
            const std::string text = line;
            SetSetting(text.substr(0, text.find(' ')), text);
        }
    }

    // stp manifest on the built installer, the winget manifest below Folder.
    Result RunInto(const fs::path& folder, const std::string& url = kUrl) {
        // Arguments in order: the product folder, the built installer, the address, and -o with
        // the folder the manifests/ tree goes below.
        return Run({"manifest", Product().string(), Output().string(), "--url", url, "-o", folder.string()});
    }

    // Where the manifest of the fixture's product goes below Root.
    static fs::path VersionFolder(const fs::path& root) {
        // HollinWorksLtd.OrvaneKarvel is what DerivePackageIdentifier makes of the publisher
        // "Hollin Works Ltd." and the name "Orvane Karvel", and 3.40 is the product's version, so
        // the path follows the repository layout checked above.
        return root / "manifests" / "h" / "HollinWorksLtd" / "OrvaneKarvel" / "3.40";
    }
    static std::string InstallerFile(const fs::path& root) {
        return ReadFile(VersionFolder(root) / "HollinWorksLtd.OrvaneKarvel.installer.yaml");
    }
    static std::string LocaleFile(const fs::path& root) {
        return ReadFile(VersionFolder(root) / "HollinWorksLtd.OrvaneKarvel.locale.en-US.yaml");
    }

    // A failed build returns the build's own result, so the caller's exit-code assertion prints
    // the build's error rather than a manifest error.
    Result BuildAndRun(std::vector<std::string> extra) {
        const Result built = Build();
        if (built.exitCode != 0) return built;
        std::vector<std::string> args = {"manifest", Product().string(), Output().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
};

TEST_F(StpManifest, WritesTheThreeWingetFilesWhereTheCommunityRepositoryKeepsThem) {
    SetSetting("WebHome", "WebHome = https://hollin.example/karvel");
    SetSetting("CopyrightMaker", "CopyrightMaker = © 2024 \"Hollin\" Works");
    // 1700000000 seconds is 2023-11-14 in UTC, the ReleaseDate expected below.
    test::SetEnvironment("SOURCE_DATE_EPOCH", "1700000000");
    // Without -o the manifest goes below the current folder, so the test moves into "work" and
    // moves back before any ASSERT can return early and leave later tests in the wrong folder.
    const fs::path before = fs::current_path();
    fs::create_directories(File("work"));
    fs::current_path(File("work"));
    const Result result = BuildAndRun({"--url", kUrl});
    fs::current_path(before);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // Without -o, below the current folder; nothing else is written there.
    const fs::path folder = VersionFolder(File("work"));
    const std::string version = ReadFile(folder / "HollinWorksLtd.OrvaneKarvel.yaml");
    const std::string installer = InstallerFile(File("work"));
    const std::string locale = LocaleFile(File("work"));
    // Exactly three files: the version file, the installer file and the default en-US locale file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
    // Only manifests/ is made in the working folder; nothing else is written beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(File("work")), fs::directory_iterator()), 1);
    // References to the three texts read above; each line is a fragment that must occur somewhere
    // in its file, so order is checked only within one fragment.
    const struct {
        const std::string& file;
        std::vector<std::string> lines;
    } expected[] = {
        {version,
         {"PackageIdentifier: \"HollinWorksLtd.OrvaneKarvel\"\n", "PackageVersion: \"3.40\"\n",
          "DefaultLocale: \"en-US\"\n", "ManifestType: \"version\"\n", "ManifestVersion: \"1.12.0\"\n"}},
        {installer,
         {"InstallerType: \"exe\"\n", "Scope: \"machine\"\n", "  Silent: \"/S\"\n", "  SilentWithProgress: \"/P\"\n",
          "  InstallLocation: \"/D=<INSTALLPATH>\"\n", "  Log: \"/LOG=\\\"<LOGPATH>\\\"\"\n",
          "UpgradeBehavior: \"install\"\n", "ElevationRequirement: \"elevatesSelf\"\n",
          "InstallationMetadata:\n  DefaultInstallLocation: \"%ProgramFiles%\\\\Hollin Works\\\\Karvel\"\n",
          "ReleaseDate: \"2023-11-14\"\n",
          // The installer's ProductCode is the English name's key, the one registered outside
          // Chinese display languages.
          "Installers:\n  - Architecture: \"x64\"\n    InstallerUrl: \"" + std::string(kUrl) +
              "\"\n    InstallerSha256: \"",
          "\"\n    ProductCode: \"Orvane Karvel\"\nManifestType: \"installer\"\nManifestVersion: \"1.12.0\"\n",
          // Both names, Chinese first, each with its text set's publisher; their DisplayVersion
          // is the package's, so left out.
          "  - DisplayName: \"Orvane画图\"\n    Publisher: \"霍林\"\n    ProductCode: \"Orvane画图\"\n"
          "  - DisplayName: \"Orvane Karvel\"\n    Publisher: \"Hollin Works Ltd.\"\n"
          "    ProductCode: \"Orvane Karvel\"\nInstallationMetadata:\n"}},
        {locale,
         {"PackageLocale: \"en-US\"\n", "Publisher: \"Hollin Works Ltd.\"\n",
          "PublisherUrl: \"https://hollin.example/karvel\"\n", "PackageName: \"Orvane Karvel\"\n",
          "License: \"Proprietary\"\n", "Copyright: \"© 2024 \\\"Hollin\\\" Works\"\n",
          "ShortDescription: \"Paints: layers & #tags\"\n", "ManifestType: \"defaultLocale\"\n",
          "ManifestVersion: \"1.12.0\"\n"}},
    };
    // Each fragment is searched on its own; a failure prints the fragment and the whole file.
    for (const auto& file : expected)
        for (const std::string& line : file.lines)
            EXPECT_NE(file.file.find(line), std::string::npos) << line << "\nin\n" << file.file;
    // DisplayVersion is left out because the entries' version is the package's own.
    EXPECT_EQ(installer.find("DisplayVersion"), std::string::npos) << installer;
    // Every code but success's, with winget's response; success is winget's own, and the
    // codes of Scope = both are that installer's alone.
    for (const ExitCodeRow& row : kExitCodes) {
        const std::string entry = "  - InstallerReturnCode: " + std::to_string(row.Code) + "\n";
        // Success, and the codes only a Scope = both installer gives, must not be listed at all.
        if (row.Code == ecSuccess || row.BothScopesOnly) {
            EXPECT_EQ(installer.find(entry), std::string::npos);
            continue;
        }
        EXPECT_NE(installer.find(entry + "    ReturnResponse: \"" + row.WingetResponse + "\"\n"), std::string::npos)
            << row.Code << "\n"
            << installer;
    }
}

// What the installer gives and the community repository would refuse, or what it does not
// give, is left out of the manifest; a left-out web address is named on the console.
TEST_F(StpManifest, LeavesOutWhatIsNotGivenOrNotHttps) {
    // One row per case; epoch is the SOURCE_DATE_EPOCH to set, absent lists the keys that must not
    // appear, and note is the console line expected, or none when empty.
    const struct {
        const char* name;
        std::string webHome, copyright;
        const char* epoch;  // SOURCE_DATE_EPOCH; null: unset
        std::vector<std::string> absent;
        std::string note;
    } cases[] = {
        {"http:// home page",
         "WebHome = http://www.orvane.example/",
         "",
         nullptr,
         {"PublisherUrl", "Copyright", "ReleaseDate"},
         "stp: note: WebHome 'http://www.orvane.example/' is no https:// address"},
        {"home page without a scheme",
         "WebHome = www.orvane.example",
         "",
         nullptr,
         {"PublisherUrl"},
         "stp: note: WebHome 'www.orvane.example' is no https:// address"},
        {"nothing given", "", "", nullptr, {"PublisherUrl", "Copyright", "ReleaseDate"}, ""},
        {"SOURCE_DATE_EPOCH empty", "", "", "", {"ReleaseDate"}, ""},
    };
    for (const auto& c : cases) {
        MakeUnattendedProduct();
        SetSetting("WebHome", c.webHome);
        SetSetting("CopyrightMaker", c.copyright);
        // A null epoch unsets the variable, so ReleaseDate has no date to come from; an empty one
        // is set but empty, and ReleaseDate is still left out.
        test::SetEnvironment("SOURCE_DATE_EPOCH", c.epoch);
        ASSERT_EQ(Build().exitCode, 0) << c.name;
        // The previous case's files are removed so that its keys cannot satisfy or spoil this
        // case's checks.
        fs::remove_all(File("m"));
        const Result result = RunInto(File("m"));
        ASSERT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        // The installer and locale files are searched as one text; the key is matched with its
        // colon so that only a key line counts.
        const std::string written = InstallerFile(File("m")) + LocaleFile(File("m"));
        for (const std::string& key : c.absent)
            EXPECT_EQ(written.find(key + ":"), std::string::npos) << c.name << ": " << key << "\n" << written;
        // With no note expected, the console must hold no "stp: note:" line at all.
        if (c.note.empty())
            EXPECT_EQ(result.err.find("stp: note:"), std::string::npos) << c.name << ": " << result.err;
        else
            EXPECT_NE(result.err.find(c.note), std::string::npos) << c.name << ": " << result.err;
    }
}

// The Apps and Features entries' display names, in order.
std::vector<std::string> EntryNames(const std::string& installer) {
    std::vector<std::string> names;
    std::istringstream in(installer);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  - DisplayName: \"", 0) == 0) names.push_back(line.substr(18, line.size() - 19));
    return names;
}

// A product that lists its languages: a locale file for each carried language but English
// (whose texts are the default locale's), named by its tag, with that language's name and
// publisher; an Apps and Features entry for each name the text mode can register, the one
// taken for every other user last and the installer's ProductCode.
TEST_F(StpManifest, WritesALocaleFileForEachLanguageAndAnEntryForEachName) {
    // DisplayName.de and Publisher.de are set first in every case; the "all" case clears them
    // again through its lines.
    const std::string german = "Karvel Malen";
    // Entries are the expected display names in order, and the last one must also be the
    // installer's ProductCode.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> locales;  // besides en-US
        std::vector<std::string> entries;
    } cases[] = {
        {"auto", {"Languages = de, fr, en"}, {"de", "fr"}, {german, "Orvane Karvel"}},
        {"a fixed language", {"Languages = de, fr, en", "TextMode = de"}, {"de", "fr"}, {german}},
        {"without English, the first listed last",
         {"Languages = zh-Hans, de"},
         {"zh-Hans", "de"},
         {german, "Orvane画图"}},
        // Every language without a name of its own registers under English's.
        {"all", {"Languages = all", "DisplayName.de", "Publisher.de"}, {}, {"Orvane画图", "Orvane Karvel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeUnattendedProduct();
        SetSetting("DisplayName.de", "DisplayName.de = " + german);
        SetSetting("Publisher.de", "Publisher.de = Hollin Werke");
        for (const std::string& line : c.lines)
            SetSetting(line.substr(0, line.find(' ')), line.find('=') == std::string::npos ? "" : line);
        ASSERT_EQ(Build().exitCode, 0);
        fs::remove_all(File("m"));
        const Result result = RunInto(File("m"));
        ASSERT_EQ(result.exitCode, 0) << result.err;

        std::vector<std::string> locales = c.locales;
        // For "all" every language in kLanguages except English is expected, told apart from
        // English by address.
        if (std::string(c.name) == "all")
            for (const LanguageRow& language : kLanguages)
                if (&language != &English()) locales.push_back(language.Tag);
        const fs::path folder = VersionFolder(File("m"));
        // Three files always, plus one locale file for each carried language other than English.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3 + locales.size());
        for (const std::string& tag : locales) {
            const fs::path file = folder / ("HollinWorksLtd.OrvaneKarvel.locale." + tag + ".yaml");
            ASSERT_TRUE(fs::exists(file)) << tag;
            const std::string text = ReadFile(file);
            // German has its own name and publisher except in the "all" case, where they were
            // cleared; zh-Hans uses the Chinese text set, and every other language falls back to
            // English's, e.g. fr gives Orvane Karvel by Hollin Works Ltd.
            const bool own = tag == "de" && std::string(c.name) != "all";
            const std::string name = tag == "zh-Hans" ? "Orvane画图" : own ? german : "Orvane Karvel";
            const std::string publisher = tag == "zh-Hans" ? "霍林" : own ? "Hollin Werke" : "Hollin Works Ltd.";
            for (const std::string& line :
                 {"PackageLocale: \"" + tag + "\"\n", "PackageName: \"" + name + "\"\n",
                  "Publisher: \"" + publisher + "\"\n", std::string("ManifestType: \"locale\"\n")})
                EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
        }
        const std::string installer = InstallerFile(File("m"));
        EXPECT_EQ(EntryNames(installer), c.entries) << installer;
        // The last entry's name must be the ProductCode just before the top-level ManifestType,
        // the one taken for every other user.
        EXPECT_NE(installer.find("    ProductCode: \"" + c.entries.back() + "\"\nManifestType"), std::string::npos)
            << installer;
    }
}

// -o names the folder manifests/ goes below; --id's parts are folders each.
TEST_F(StpManifest, OutputFolderHoldsTheRepositoryLayout) {
    ASSERT_EQ(Build().exitCode, 0);
    const Result derived = RunInto(File("dist"));
    ASSERT_EQ(derived.exitCode, 0) << derived.err;
    EXPECT_TRUE(fs::exists(VersionFolder(File("dist")) / "HollinWorksLtd.OrvaneKarvel.yaml"));
    // The console names the version folder it wrote into.
    EXPECT_NE(derived.err.find(VersionFolder(File("dist")).string()), std::string::npos) << derived.err;

    // A given --id is used in place of the derived one; its three parts become three folders and
    // name all three files.
    const Result given = Run({"manifest", Product().string(), Output().string(), "--url", kUrl, "--id",
                              "Hollin.Karvel.Beta", "-o", File("dist").string()});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    const fs::path folder = File("dist") / "manifests" / "h" / "Hollin" / "Karvel" / "Beta" / "3.40";
    for (const char* name :
         {"Hollin.Karvel.Beta.yaml", "Hollin.Karvel.Beta.installer.yaml", "Hollin.Karvel.Beta.locale.en-US.yaml"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// The installer's manifest decides what winget is told of elevation; a level Windows does
// not know is refused.
TEST_F(StpManifest, ElevationFollowsTheInstallersManifest) {
    const struct {
        const char* name;
        std::optional<std::string> level;  // none: no manifest at all
        int exitCode;
        bool elevatesSelf;
    } cases[] = {
        {"requireAdministrator", "level=\"requireAdministrator\"", 0, true},
        {"highestAvailable", "uiAccess=\"false\" level = 'highestAvailable'", 0, true},
        {"asInvoker", "level=\"asInvoker\"", 0, false},
        {"no manifest", std::nullopt, 0, false},
        {"unknown level", "level=\"whenever\"", 1, false},
    };
    ASSERT_EQ(Build().exitCode, 0);
    // The built installer is read once, and each case rewrites it from this copy, so one case's
    // manifest change does not carry into the next.
    const std::string built = ReadFile(Output());
    for (const auto& c : cases) {
        std::vector<pe::Resource> resources;
        // Every resource is kept except the manifest, which is dropped when the case has no level
        // and otherwise replaced by a manifest that asks for that level.
        for (pe::Resource& r : pe::ReadResources(built)) {
            if (r.Type == pe::ResourceId::Number(pe::rtManifest)) {
                // Skipping the push leaves the manifest resource out of the rewritten installer.
                if (!c.level) continue;
                r.Data = "<assembly><trustInfo><security><requestedPrivileges><requestedExecutionLevel " + *c.level +
                         "/></requestedPrivileges></security></trustInfo></assembly>";
            }
            resources.push_back(r);
        }
        // The rewritten installer replaces the built one in place, so RunInto reads the changed
        // manifest.
        WriteFile(Output(), pe::WriteResources(built, resources, 0));
        fs::remove_all(File("m"));
        const Result result = RunInto(File("m"));
        // An unknown level exits 1 and writes nothing to check; the other cases must exit 0.
        ASSERT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        if (c.exitCode != 0) {
            // The error quotes the level it did not know.
            EXPECT_NE(result.err.find("execution level 'whenever'"), std::string::npos) << result.err;
            continue;
        }
        const std::string installer = InstallerFile(File("m"));
        // ElevationRequirement appears only when the installer raises itself; highestAvailable
        // counts as raising, and so does an attribute written with single quotes and blanks around
        // '='.
        EXPECT_EQ(installer.find("ElevationRequirement") != std::string::npos, c.elevatesSelf) << c.name;
        if (c.elevatesSelf) {
            EXPECT_NE(installer.find("ElevationRequirement: \"elevatesSelf\"\n"), std::string::npos) << installer;
        }
    }
}

// What stp manifest cannot describe truthfully: exit 1, "stp: error:" naming the cause,
// and no manifest.
TEST_F(StpManifest, RefusesWhatItCannotDescribe) {
    const struct {
        const char* name;
        // change runs before the build and after runs after it; a null function is skipped.
        std::function<void(StpManifest&)> change;  // before the build
        std::function<void(StpManifest&)> after;   // after it
        std::vector<std::string> expected;
        std::string url = kUrl;
    } cases[] = {
        {"built without Unattended",
         [](StpManifest& t) { t.SetSetting("Unattended", ""); },
         nullptr,
         {"setup.exe was built without Unattended = yes; it takes no silent switches"}},
        {"Unattended = no",
         [](StpManifest& t) { t.SetSetting("Unattended", "Unattended = no"); },
         nullptr,
         {"without Unattended = yes"}},
        {"not a program",
         nullptr,
         [](StpManifest& t) { WriteFile(t.Output(), "MZ but nothing more"); },
         {"setup.exe: not a Windows program"}},
        {"another version",
         nullptr,
         [](StpManifest& t) { t.SetSetting("Version", "Version = 3.41"); },
         {"setup.exe is not built from", "Version is '3.40'", "'3.41'"}},
        {"publisher without a character for the identifier",
         [](StpManifest& t) { t.SetSetting("PublisherEnglish", "PublisherEnglish = ..."); },
         nullptr,
         {"publisher '...'", "give --id"}},
        {"licence name too short for winget",
         [](StpManifest& t) { t.SetSetting("LicenseName", "LicenseName = MI"); },
         nullptr,
         {"License (LicenseName) 'MI' has 2 characters"}},
        {"a language's name too short for winget",
         [](StpManifest& t) {
             // German is carried with a one-character name, so the error names the setting
             // DisplayName.de and its length.
             t.SetSetting("Languages", "Languages = de, en");
             t.SetSetting("DisplayName.de", "DisplayName.de = K");
         },
         nullptr,
         {"PackageName (DisplayName.de) 'K' has 1 characters"}},
        {"copyright too short for winget",
         [](StpManifest& t) { t.SetSetting("CopyrightMaker", "CopyrightMaker = ©"); },
         nullptr,
         {"Copyright (CopyrightMaker) '©' has 1 characters"}},
        // The package name again is no description.
        {"no Description",
         [](StpManifest& t) { t.SetSetting("Description", ""); },
         nullptr,
         {"product.ini gives no Description", "ShortDescription", "not the package name again"}},
        {"http:// installer address",
         nullptr,
         nullptr,
         {"--url 'http://downloads.example/karvel/setup.exe' is no https:// address", "community repository"},
         "http://downloads.example/karvel/setup.exe"},
        {"SOURCE_DATE_EPOCH that is no time",
         nullptr,
         [](StpManifest&) { test::SetEnvironment("SOURCE_DATE_EPOCH", "yesterday"); },
         {"SOURCE_DATE_EPOCH 'yesterday' is no count of seconds"}},
    };
    for (const auto& c : cases) {
        MakeUnattendedProduct();
        // The variable is unset first, so only the case whose after step sets it sees a
        // SOURCE_DATE_EPOCH.
        test::SetEnvironment("SOURCE_DATE_EPOCH", nullptr);
        if (c.change) c.change(*this);
        ASSERT_EQ(Build().exitCode, 0) << c.name;
        // Changes made after the build make the product folder and the built installer disagree,
        // as in "another version", or spoil the installer, as in "not a program".
        if (c.after) c.after(*this);
        fs::remove_all(File("m"));
        const Result result = RunInto(File("m"), c.url);
        EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.err;
        // rfind at 0 tests a prefix: the error must be the first thing on the console.
        EXPECT_EQ(result.err.rfind("stp: error: ", 0), 0u) << c.name << ": " << result.err;
        for (const std::string& fragment : c.expected)
            EXPECT_NE(result.err.find(fragment), std::string::npos) << c.name << ": " << result.err;
        // A refusal leaves no output folder at all, not even empty folders.
        EXPECT_FALSE(fs::exists(File("m"))) << c.name;
    }
}

// Wrong arguments exit with 2, unlike the refusals' 1, name the argument at fault, and print
// nothing on standard output.
TEST_F(StpManifest, WrongArgumentsAreUsageErrors) {
    ASSERT_EQ(Build().exitCode, 0);
    const std::string product = Product().string(), installer = Output().string();
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"--url", "ftp://example/setup.exe"}, "--url 'ftp://example/setup.exe'"},
        {{"--url", "downloads.example/setup.exe"}, "--url"},
        {{"--url", "https://"}, "--url"},
        {{}, "--url URL is needed"},
        {{"--url", kUrl, "--id", "Karvel"}, "--id 'Karvel' is no package identifier"},
        {{"--url", kUrl, "--id", "Hollin Works.Karvel"}, "--id"},
        {{"--url", kUrl, "--id", "Hollin." + std::string(33, 'k')}, "--id"},
        {{"--url", kUrl, "--format", "msi"}, "--format must be winget or intune"},
        {{"--format", "intune", "-o", "dir"}, "-o is for winget"},
    };
    // The product and installer paths come first, as in every manifest call, followed by the
    // case's own arguments.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"manifest", product, installer};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << c.expected << ": " << result.err;
        EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    // With the installer's path left out, the call is a usage error too.
    EXPECT_EQ(Run({"manifest", product, "--url", kUrl}).exitCode, 2);
}

// The text's lines as their columns: the cells between runs of two blanks or more.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos;) {
            // When no double blank follows, gap is npos and the cell runs to the end of the line.
            const std::size_t gap = line.find("  ", at);
            cells.push_back(line.substr(at, gap - at));
            // Past the gap's blanks the next cell starts; when only blanks follow,
            // find_first_not_of gives npos and the line ends.
            at = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        }
        rows.push_back(cells);
    }
    return rows;
}

// A row matches only when all its cells are equal, so {"User"} needs a line that holds that one
// cell alone.
bool HasRow(const std::string& text, const std::vector<std::string>& row) {
    const auto rows = Rows(text);
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// A stand-in program with a version resource of these file and product versions; none:
// without one.
std::string Program(std::optional<pe::VersionNumbers> file, pe::VersionNumbers product = {3, 40, 0, 0}) {
    const std::string image = pe::test::MakeImage({});
    // Without a file version the image is returned with no version resource, for the refusal that
    // needs one.
    if (!file) return image;
    pe::VersionInfo info;
    info.FileVersion = *file;
    info.ProductVersion = product;
    info.Language = 0x0409;
    info.Strings = {{u"ProductName", u"Karvel"}};
    return pe::WriteResources(image, {pe::VersionInfoResource(info)}, 0);
}

// The detection rule's part of the Intune text.
std::string RulePart(const std::string& text) {
    // The rule part runs up to "Return codes"; if that is missing, the length npos - from takes
    // the rest of the text.
    const std::size_t from = text.find("Detection rule");
    return from == std::string::npos ? std::string() : text.substr(from, text.find("Return codes") - from);
}

TEST_F(StpManifest, IntuneTextNamesTheCommandsTheRuleAndTheCodes) {
    // The program needs a version resource whose file version is at least the product's 3.40 for
    // the Intune text to be made.
    WriteFile(Product() / "Karvel.exe", Program(pe::VersionNumbers{3, 40, 0, 0}));
    const Result result = BuildAndRun({"--format", "intune"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::vector<std::string>> expected = {
        {"\"setup.exe\" /S"},
        {"\"%ProgramFiles%\\Hollin Works\\Karvel\\Uninst.exe\" /S"},
        {"Operating system architecture", "x64"},
        // The installed program, whose file is the same in every language.
        {"Rule type", "File"},
        {"Path", "%ProgramFiles%\\Hollin Works\\Karvel"},
        {"File or folder", "Karvel.exe"},
        {"Detection method", "Version"},
        {"Operator", "Greater than or equal to"},
        {"Value", "3.40.0.0"},
        {"32-bit app on 64-bit clients", "No"},
    };
    for (const auto& row : expected) EXPECT_TRUE(HasRow(result.out, row)) << row.back() << "\nin\n" << result.out;
    // The detection rule is a file rule only, so no registry rule appears.
    EXPECT_EQ(result.out.find("Registry"), std::string::npos) << result.out;
    // Codes not named here are expected as Failed.
    const std::map<int, std::string> types = {{0, "Success"}, {3010, "Soft reboot"}, {1618, "Retry"}};
    for (const ExitCodeRow& row : kExitCodes) {
        const std::string type = types.count(row.Code) ? types.at(row.Code) : "Failed";
        // Each code's row has three cells, the code, its type and its meaning, and it appears only
        // when the code is not Scope = both's alone.
        EXPECT_EQ(HasRow(result.out, {std::to_string(row.Code), type, row.Meaning}), !row.BothScopesOnly)
            << row.Code << "\n"
            << result.out;
    }

    // One rule, the same whichever text sets the product registers under.
    const std::string rule = RulePart(result.out);
    std::size_t rules = 0;
    // Each match moves the search one character on, so every "Rule type" in the rule part is
    // counted.
    for (std::size_t at = 0; (at = rule.find("Rule type", at)) != std::string::npos; ++at) ++rules;
    EXPECT_EQ(rules, 1u) << rule;
    // Text modes 0 and 2 must give the very same rule part, as the detection rule does not depend
    // on the registered names.
    for (const char* mode : {"TextMode = 0", "TextMode = 2"}) {
        SetSetting("TextMode", mode);
        const Result other = BuildAndRun({"--format", "intune"});
        ASSERT_EQ(other.exitCode, 0) << mode << ": " << other.err;
        EXPECT_EQ(RulePart(other.out), rule) << mode;
    }
}

// A rule the installed program can never meet would make Intune call every install a
// failure: the program the installer carries must have a file version of at least the
// product's, and it is looked for where the installer puts it.
TEST_F(StpManifest, IntuneRefusesARuleTheProgramCannotMeet) {
    // program is written as the product's Karvel.exe; payload, when given, also adds
    // files/v9/Karvel.exe with file version 9.0.0.0.
    const struct {
        const char* name;
        std::string program;
        std::string payload;   // lines after Karvel.exe's; empty: payload.txt unchanged
        std::string expected;  // in the error; empty: accepted
    } cases[] = {
        {"the product's version", Program(pe::VersionNumbers{3, 40, 0, 0}), "", ""},
        {"a later version", Program(pe::VersionNumbers{4, 0, 0, 0}, {1, 0, 0, 0}), "", ""},
        {"no version resource", Program(std::nullopt), "", "setup.exe: its Karvel.exe has no version resource"},
        // The file version counts, not the product version.
        {"an earlier file version", Program(pe::VersionNumbers{3, 39, 0, 0}, {3, 40, 0, 0}), "",
         "setup.exe: its Karvel.exe has the file version 3.39.0.0, below the product's 3.40"},
        {"no Windows program", "MZ the program", "", "setup.exe: its Karvel.exe is not a Windows program"},
        // After other files in the package, and beside a program of that name in a sub-folder.
        {"the program last", Program(pe::VersionNumbers{3, 40, 0, 0}),
         "files/readme.txt\t\nfiles/data/palette.txt\tdata\\\nKarvel.exe\t\n", ""},
        {"a versioned namesake in a sub-folder", Program(std::nullopt), "Karvel.exe\t\nfiles/v9/Karvel.exe\tdata\\\n",
         "setup.exe: its Karvel.exe has no version resource"},
    };
    for (const auto& c : cases) {
        MakeUnattendedProduct();
        WriteFile(Product() / "Karvel.exe", c.program);
        if (!c.payload.empty()) {
            fs::create_directories(Product() / "files" / "v9");
            WriteFile(Product() / "files" / "v9" / "Karvel.exe", Program(pe::VersionNumbers{9, 0, 0, 0}));
            WriteFile(Product() / "payload.txt", c.payload);
        }
        const Result result = BuildAndRun({"--format", "intune"});
        if (c.expected.empty()) {
            EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
            EXPECT_TRUE(HasRow(result.out, {"Value", "3.40.0.0"})) << c.name << "\n" << result.out;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.err;
        EXPECT_EQ(result.err.rfind("stp: error: ", 0), 0u) << c.name << ": " << result.err;
        // Every refusal also names Intune's detection rule as what could not be met.
        for (const std::string& fragment : {c.expected, std::string("Intune's detection rule")})
            EXPECT_NE(result.err.find(fragment), std::string::npos) << c.name << ": " << result.err;
        // A refused Intune text prints nothing on standard output.
        EXPECT_TRUE(result.out.empty()) << c.name << ": " << result.out;
    }
}

// How many times Text holds Fragment.
std::size_t Count(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    // The search resumes one character after each match, so overlapping matches count:
    // Count("aaa", "aa") is 2.
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

// Scope tells winget whom the installer is for and where it proposes to install: Scope =
// user's installer says so and nothing of elevation (it asks for the invoker's rights);
// both's manifest holds two installers of the one file, each with the switch that picks
// its scope, the one for all users raising itself, and the exit code of a refused
// elevation, which only that installer ends with.
TEST_F(StpManifest, ScopeGivesWingetsScopesTheirSwitchesAndFolders) {
    // Each doubled backslash in the file is how a YAML double-quoted string writes one backslash.
    const std::string user = "%LOCALAPPDATA%\\\\Programs\\\\Hollin Works\\\\Karvel";
    const std::string machine = "%ProgramFiles%\\\\Hollin Works\\\\Karvel";
    // Each '@' marks where a line's indent goes, so the same switches can be matched at the top
    // level and inside an installer entry.
    const std::string switches =
        "InstallerSwitches:\n@  Silent: \"/S\"\n@  SilentWithProgress: \"/P\"\n@  InstallLocation: "
        "\"/D=<INSTALLPATH>\"\n@  Log: \"/LOG=\\\"<LOGPATH>\\\"\"\n";
    // The switches at an indent.
    const auto at = [&](const std::string& indent) {
        std::string text = indent + switches;
        // The search resumes at p, where the indent now stands, so at("    ") gives "
        // InstallerSwitches:" followed by switch lines indented six blanks.
        for (std::size_t p = text.find('@'); p != std::string::npos; p = text.find('@', p)) text.replace(p, 1, indent);
        return text;
    };
    // The refused elevation's exit code with its winget response, expected only in the Scope =
    // both manifest.
    const std::string refused = "  - InstallerReturnCode: 740\n    ReturnResponse: \"cancelledByUser\"\n";
    const struct {
        const char* scope;
        std::vector<std::string> present, absent;
        // How many installer entries the manifest must hold, each with the same address and hash.
        std::size_t installers;
    } cases[] = {
        {"user",
         {"InstallerType: \"exe\"\nScope: \"user\"\nInstallModes:\n", at(""),
          "InstallationMetadata:\n  DefaultInstallLocation: \"" + user + "\"\n"},
         {"ElevationRequirement", "Custom", refused, "machine", "ProgramFiles"},
         1},
        {"both",
         {"InstallerType: \"exe\"\nInstallModes:\n", refused,
          "    Scope: \"user\"\n" + at("    ") + "      Custom: \"/CURRENTUSER\"\n    InstallationMetadata:\n" +
              "      DefaultInstallLocation: \"" + user + "\"\n    ProductCode: \"Orvane Karvel\"\n",
          "    Scope: \"machine\"\n" + at("    ") + "      Custom: \"/ALLUSERS\"\n" +
              "    ElevationRequirement: \"elevatesSelf\"\n    InstallationMetadata:\n" +
              "      DefaultInstallLocation: \"" + machine + "\"\n    ProductCode: \"Orvane Karvel\"\n"},
         {"\nScope:", "\nInstallerSwitches:", "\nElevationRequirement:", "\nInstallationMetadata:"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        MakeUnattendedProduct();
        SetSetting("Scope", std::string("Scope = ") + c.scope);
        ASSERT_EQ(Build().exitCode, 0);
        fs::remove_all(File("m"));
        const Result result = RunInto(File("m"));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string installer = InstallerFile(File("m"));
        for (const std::string& text : c.present) EXPECT_NE(installer.find(text), std::string::npos) << text;
        // For Scope = both, Scope, InstallerSwitches, ElevationRequirement and
        // InstallationMetadata must not start a line at the top level, since each installer entry
        // carries its own.
        for (const std::string& text : c.absent) EXPECT_EQ(installer.find(text), std::string::npos) << text;
        // One file for every installer: the same address and SHA-256.
        const std::size_t sha = installer.find("    InstallerSha256: ");
        ASSERT_NE(sha, std::string::npos) << installer;
        EXPECT_EQ(Count(installer, "    InstallerUrl: \"" + std::string(kUrl) + "\"\n"), c.installers) << installer;
        // The first InstallerSha256 line, up to its newline, must occur once per installer, so all
        // entries carry the same hash.
        EXPECT_EQ(Count(installer, installer.substr(sha, installer.find('\n', sha) - sha)), c.installers) << installer;
    }
}

// Intune installs a product of Scope = user as the user, in the user's folder, and one of
// Scope = both for all users with /ALLUSERS, saying how to install it for each user
// instead; the code of a refused elevation is both's alone.
TEST_F(StpManifest, IntuneTextFollowsTheScope) {
    // Taken from the exit-code table by its constant, so the row checked below follows the table's
    // meaning.
    const ExitCodeRow& refused = ExitCodeOf(ecElevationRefused);
    // The text telling an administrator how to install per user instead; it must appear only for
    // Scope = both.
    const std::string other =
        "(to install for each user alone instead: \"setup.exe\" /S /CURRENTUSER, Install behavior User,\n"
        "   uninstall command \"%LOCALAPPDATA%\\Programs\\Hollin Works\\Karvel\\Uninst.exe\" /S,\n"
        "   and the detection rule's path %LOCALAPPDATA%\\Programs\\Hollin Works\\Karvel)";
    const struct {
        const char* scope;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"user",
         {{"\"setup.exe\" /S"},
          {"\"%LOCALAPPDATA%\\Programs\\Hollin Works\\Karvel\\Uninst.exe\" /S"},
          {"User"},
          {"Path", "%LOCALAPPDATA%\\Programs\\Hollin Works\\Karvel"}}},
        {
            "both",
            {{"\"setup.exe\" /S /ALLUSERS"},
             {"\"%ProgramFiles%\\Hollin Works\\Karvel\\Uninst.exe\" /S"},
             {"System"},
             {"Path", "%ProgramFiles%\\Hollin Works\\Karvel"}},
        },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        MakeUnattendedProduct();
        // A program of the product's version lets the Intune text be made in both cases.
        WriteFile(Product() / "Karvel.exe", Program(pe::VersionNumbers{3, 40, 0, 0}));
        SetSetting("Scope", std::string("Scope = ") + c.scope);
        const Result result = BuildAndRun({"--format", "intune"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The rows give the install command, the uninstall command, the install behaviour and the
        // detection path, each in the scope's own folder.
        for (const auto& row : c.rows) EXPECT_TRUE(HasRow(result.out, row)) << row.front() << "\nin\n" << result.out;
        const bool both = std::string(c.scope) == "both";
        // The System row, the refused-elevation code and the per-user hint each appear for Scope =
        // both and not for user.
        EXPECT_EQ(HasRow(result.out, {"System"}), both) << result.out;
        EXPECT_EQ(HasRow(result.out, {"740", "Failed", refused.Meaning}), both) << result.out;
        EXPECT_EQ(result.out.find(other) != std::string::npos, both) << result.out;
    }
}

}  // namespace
}  // namespace stp
