// stp build as a vendor runs it: a product folder in, an installer out, or an error that
// names what is wrong and no installer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "datatable/Text.h"
#include "package/FileList.h"
#include "pe/ResourceBuilders.h"
#include "pe/ResourceSection.h"
#include "pe/VersionInfo.h"
#include "product/Languages.h"
#include "product/ProductTable.h"
#include "sys/ByteSize.h"
#include "tests/pe/PeImageFixture.h"
#include "tests/tools/StpBuildFixture.h"

namespace stp {
namespace {

using test::ReadFile;
using test::Result;
using test::SetEnvironment;
using test::StpBuild;
using test::WriteFile;
namespace fs = std::filesystem;

TEST_F(StpBuild, WritesTheProductIntoTheStub) {
    // With NeedSize = auto the string table's entry 1012 must equal the three payload files'
    // summed size, formatted as checked below.
    SetSetting("NeedSize", "NeedSize = auto");
    // --no-uninstaller keeps the package to the product's three files, and "--text-mode 2" is what
    // entry 2000 reads back as "2".
    const Result result = Build({"--text-mode", "2", "--no-uninstaller"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto strings = Strings();
    EXPECT_EQ(ToUtf8(strings.at(1010)), "Karvel");
    EXPECT_EQ(ToUtf8(strings.at(1003)), "Orvane画图");
    EXPECT_EQ(ToUtf8(strings.at(2000)), "2");
    // The sum of the three payload files' sizes, formatted with "." as the decimal separator.
    std::int64_t total = 0;
    for (const char* file : {"Karvel.exe", "files/readme.txt", "files/data/palette.txt"})
        total += static_cast<std::int64_t>(fs::file_size(Product() / file));
    EXPECT_EQ(ToUtf8(strings.at(1012)), ToUtf8(FormatByteSize(total, u".")));

    // The installer's resources, read back from the written file.
    const auto resources = pe::ReadResources(ReadFile(Output()));
    // Returns a pointer into resources, valid only while that vector lives.
    auto find = [&](const pe::ResourceId& type, const pe::ResourceId& name) -> const pe::Resource* {
        for (const auto& r : resources)
            if (r.Type == type && r.Name == name) return &r;
        return nullptr;
    };
    // The side picture is stored byte for byte as RCDATA under its file's base name.
    const pe::Resource* side = find(pe::ResourceId::Number(pe::rtRcData), pe::ResourceId::Named(u"ImageLeft0"));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->Data, ReadFile(Product() / "art" / "ImageLeft0.jpg"));
    // The demo product gives its side pictures at twice the size too; its header bitmap not.
    const pe::Resource* side2x = find(pe::ResourceId::Number(pe::rtRcData), pe::ResourceId::Named(u"ImageLeft0_2x"));
    ASSERT_NE(side2x, nullptr);
    EXPECT_EQ(side2x->Data, ReadFile(Product() / "art" / "ImageLeft0@2x.jpg"));
    EXPECT_EQ(find(pe::ResourceId::Number(pe::rtBitmap), pe::ResourceId::Named(u"ImageIcon_2x")), nullptr);
    const pe::Resource* package = find(pe::ResourceId::Named(u"StpFile"), pe::ResourceId::Named(u"SetupPackage"));
    ASSERT_NE(package, nullptr);
    // find starting three bytes before the end can only match there, so this checks the package
    // ends with these three bytes. If the data were shorter than three, size() - 3 would wrap and
    // find would return npos.
    EXPECT_NE(package->Data.find("\x0A\x14\x02", package->Data.size() - 3), std::string::npos);
    EXPECT_NE(find(pe::ResourceId::Number(pe::rtGroupIcon), pe::ResourceId::Named(u"MAINICON")), nullptr);
    EXPECT_NE(find(pe::ResourceId::Number(pe::rtManifest), pe::ResourceId::Number(1)), nullptr);
    // Nothing but the installer is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(File("installer")), fs::directory_iterator()), 1);
}

TEST_F(StpBuild, TheSameInputsGiveTheSameBytesAndTheTimestampFollowsSourceDateEpoch) {
    // Builds with one and four threads must give identical bytes. EXPECT_TRUE on == avoids
    // printing the whole image on a failure.
    ASSERT_EQ(Build({"--threads", "1"}).exitCode, 0);
    const std::string first = ReadFile(Output());
    ASSERT_EQ(Build({"--threads", "4"}).exitCode, 0);
    EXPECT_TRUE(ReadFile(Output()) == first);
    // With SOURCE_DATE_EPOCH set, the COFF header's timestamp must be that value rather than the
    // time of the build.
    SetEnvironment("SOURCE_DATE_EPOCH", "1234567890");
    ASSERT_EQ(Build().exitCode, 0);
    EXPECT_EQ(pe::test::Get32(ReadFile(Output()), pe::test::kCoffTimeDateStamp), 1234567890u);
}

TEST_F(StpBuild, FinalizeRunsOnTheInstallerAndItsFailureLeavesNone) {
    const std::string listing = File("listing.txt").string();
    // --finalize runs a shell command with {} replaced by the finished installer's path. Here it
    // lists the installer's resources into the listing file, so SETUPPACKAGE there shows the
    // command saw the complete installer.
    Result result = Build({"--finalize", std::string(STP_EXE) + " resources {} > " + listing});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(ReadFile(listing).find("SETUPPACKAGE"), std::string::npos) << ReadFile(listing);

    // {} is one word to the shell whatever the name holds: here the default name, made
    // of a version a shell would otherwise take apart, in the current folder.
    // (Wine's cmd expands a variable's value once more, as Windows' does not: there the
    // name goes without "%".)
#ifdef _WIN32
    const std::string version = "1 $HOME 'n'";
#else
    // Each piece of the version is special to some shell, so the name only survives if {} is
    // substituted as one quoted word.
    const std::string version = "1 $HOME 'n' %PATH%";
#endif
    // The version feeds the default installer name, as the check below reads:
    // "<ExeName>-<version>-setup.exe".
    SetSetting("Version", "Version = " + version);
    const fs::path before = fs::current_path();
    // Without -o the installer is written into the current folder, so the test moves there.
    fs::current_path(File("installer"));
    result = Run({"build", Product().string(), "--stub", File("stub.exe").string(), "--no-uninstaller", "--finalize",
                  std::string(STP_EXE) + " resources {} > " + listing});
    // The folder is restored before the assert, so a failure cannot leave later tests in the wrong
    // folder.
    fs::current_path(before);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(ReadFile(listing).find("SETUPPACKAGE"), std::string::npos) << ReadFile(listing);
    EXPECT_TRUE(fs::exists(File("installer") / ("Karvel-" + version + "-setup.exe")));
    // Removes the extra installer so the folder again holds only Output(), and restores the
    // version so the next build writes Output().
    fs::remove(File("installer") / ("Karvel-" + version + "-setup.exe"));
    SetSetting("Version", "Version = 3.40");

    // A failing command leaves the earlier installer as it was, and nothing else.
    const std::string earlier = ReadFile(Output());
    // "frob" is no stp command, so the finalize command fails; the build must exit 1, name
    // --finalize, and leave the earlier installer and folder as they were.
    result = Build({"--finalize", std::string(STP_EXE) + " frob {}"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("--finalize"), std::string::npos) << result.err;
    EXPECT_TRUE(ReadFile(Output()) == earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(File("installer")), fs::directory_iterator()), 1);
}

// The package the installer carries, unpacked into Folder.
void UnpackInstaller(const fs::path& installer, const fs::path& package, const fs::path& folder,
                     test::StpProgram& program) {
    // Writes the package from the StpFile resource; if several existed, the last would win.
    for (const pe::Resource& r : pe::ReadResources(ReadFile(installer)))
        if (r.Type == pe::ResourceId::Named(u"StpFile")) WriteFile(package, r.Data);
    // --system-dir points the rows meant for the system folder into folder/sys, beside the rest of
    // the unpacked files.
    const Result unpacked =
        program.Run({"extract", "--system-dir", (folder / "sys").string(), package.string(), folder.string()});
    // An ASSERT in a void helper only ends the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
}

// The uninstaller goes into the package, signed like the installer, and knows every row;
// a vendor's own Uninst.exe stays instead, and --no-uninstaller leaves it out.
TEST_F(StpBuild, PutsTheUninstallerIntoThePackage) {
    const std::string listing = File("listing.txt").string();
    // ">>" appends, so the listing collects each finalize run: FILELIST shows the uninstaller was
    // finalized, SETUPPACKAGE the installer.
    Result result = Build({"--finalize", std::string(STP_EXE) + " resources {} >> " + listing});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(ReadFile(listing).find("FILELIST"), std::string::npos) << "the uninstaller was not finalized";
    EXPECT_NE(ReadFile(listing).find("SETUPPACKAGE"), std::string::npos) << "the installer was not finalized";
    ASSERT_NO_FATAL_FAILURE(UnpackInstaller(Output(), File("p.stp"), File("unpacked"), *this));
    // Stays empty if Uninst.exe carries no FileList resource, which then fails the comparison
    // below.
    std::vector<TFileListRow> rows;
    for (const pe::Resource& r : pe::ReadResources(ReadFile(File("unpacked") / "Uninst.exe")))
        if (r.Name == pe::ResourceId::Named(u"FileList")) rows = ReadFileList(r.Data);
    // Each file with its size and Adler-32 as packed; the uninstaller itself without.
    const auto stamp = [&](const char* file) { return StampOfFile(Product().u16string() + u"/" + FromUtf8(file)); };
    // Each row holds a folder below the installation folder ("data\\" for palette.txt), a name, a
    // flag and the stamp. The uninstaller's own row has no stamp.
    EXPECT_EQ(rows, (std::vector<TFileListRow>{{u"", u"Karvel.exe", false, stamp("Karvel.exe")},
                                               {u"", u"readme.txt", false, stamp("files/readme.txt")},
                                               {u"data\\", u"palette.txt", false, stamp("files/data/palette.txt")},
                                               {u"", u"Uninst.exe", false, std::nullopt}}));
    // Ties StampOfFile to StampOf: the product's program holds exactly the 14 bytes "MZ the
    // program".
    EXPECT_EQ(stamp("Karvel.exe"), StampOf("MZ the program", 14));

    // A vendor Uninst.exe, listed in payload.txt with a tab-separated line, must win over the
    // built one. The build only warns, exits 0, and the unpacked file holds the vendor's bytes.
    WriteFile(Product() / "files" / "Uninst.exe", "the vendor's own");
    WriteFile(Product() / "payload.txt", ReadFile(Product() / "payload.txt") + "files/Uninst.exe\t\n");
    result = Build();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("its own Uninst.exe"), std::string::npos) << result.err;
    // Clears the earlier extraction so Uninst.exe is read from this build's package.
    fs::remove_all(File("unpacked"));
    ASSERT_NO_FATAL_FAILURE(UnpackInstaller(Output(), File("p.stp"), File("unpacked"), *this));
    EXPECT_EQ(ReadFile(File("unpacked") / "Uninst.exe"), "the vendor's own");

    // With a fresh product, --no-uninstaller leaves Uninst.exe out of the package entirely.
    MakeProduct();
    ASSERT_EQ(Build({"--no-uninstaller"}).exitCode, 0);
    fs::remove_all(File("unpacked"));
    ASSERT_NO_FATAL_FAILURE(UnpackInstaller(Output(), File("p.stp"), File("unpacked"), *this));
    EXPECT_FALSE(fs::exists(File("unpacked") / "Uninst.exe"));
}

// The vendor's own settings: written only when given (the demo's installer has none of
// them), the agreement files as resources, the version resource in the text set's
// language, the payload's size with the full uninstall entry.
TEST_F(StpBuild, WritesTheVendorsOwnSettingsOnlyWhenGiven) {
    ASSERT_EQ(Build({"--no-uninstaller"}).exitCode, 0);
    // With none of them given, each vendor setting that has a string id must be absent from the
    // string table, not written empty.
    for (const SettingRow& setting : kSettings) {
        if (setting.Extension && setting.StringId) {
            EXPECT_EQ(Strings().count(setting.StringId), 0u) << setting.Key;
        }
    }
    EXPECT_EQ(Strings().count(kEstimatedSizeString), 0u);

    // A UTF-8 BOM and CRLF endings; the resource checked below keeps the CRLFs and drops the BOM.
    WriteFile(Product() / "eula.txt", "\xEF\xBB\xBFOur terms\r\n\r\n1. Be kind.\r\n");
    for (const char* line : {"MakerFolder = Hollin Works", "PublisherEnglish = Hollin Works Ltd.",
                             "PublisherChinese = 霍林", "LicenseEnglish = eula.txt", "AntivirusNotice = no",
                             "StartMenu = yes", "UninstallEntry = full", "TextMode = auto", "NoticeLabel = 霍林画板"}) {
        const std::string text = line;
        // SetSetting is keyed by the text before the first space, which is the setting's name in
        // each of these lines.
        SetSetting(text.substr(0, text.find(' ')), text);
    }
    const Result result = Build({"--no-uninstaller"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto strings = Strings();
    EXPECT_EQ(ToUtf8(strings.at(SettingOf(Setting::MakerFolder).StringId)), "Hollin Works");
    EXPECT_EQ(ToUtf8(strings.at(SettingOf(Setting::PublisherChinese).StringId)), "霍林");
    EXPECT_EQ(ToUtf8(strings.at(SettingOf(Setting::UninstallEntry).StringId)), "full");
    EXPECT_EQ(ToUtf8(strings.at(SettingOf(Setting::TextMode).StringId)), "auto");
    EXPECT_EQ(ToUtf8(strings.at(SettingOf(Setting::NoticeLabel).StringId)), "霍林画板");
    std::int64_t total = 0;
    for (const char* file : {"Karvel.exe", "files/readme.txt", "files/data/palette.txt"})
        total += static_cast<std::int64_t>(fs::file_size(Product() / file));
    // The estimated size is whole KiB rounded up: (total + 1023) / 1024 gives 1 for 1 byte, 1 for
    // 1024 and 2 for 1025.
    EXPECT_EQ(ToUtf8(strings.at(kEstimatedSizeString)), std::to_string((total + 1023) / 1024));

    const auto resources = pe::ReadResources(ReadFile(Output()));
    std::string licence;
    const pe::Resource* version = nullptr;
    for (const pe::Resource& r : resources) {
        if (r.Type == pe::ResourceId::Named(kStpTextType) && r.Name == pe::ResourceId::Named(u"LicenseEnglish"))
            licence = r.Data;
        // Keeps the last version resource seen; the assert below requires one.
        if (r.Type == pe::ResourceId::Number(pe::rtVersion)) version = &r;
    }
    EXPECT_EQ(licence, "Our terms\r\n\r\n1. Be kind.\r\n");
    ASSERT_NE(version, nullptr);
    const pe::VersionInfoContents info = pe::ReadVersionInfo(version->Data);
    // "3.40" becomes the four numbers 3, 40, 0, 0.
    EXPECT_EQ(info.FileVersion, (pe::VersionNumbers{3, 40, 0, 0}));
    ASSERT_EQ(info.StringTables.size(), 1u);
    // TextMode = auto writes a single English string table.
    EXPECT_EQ(info.StringTables[0].Language, 0x0409);  // auto: the English strings
    const std::vector<pe::VersionString> expected = {{u"CompanyName", u"Hollin Works Ltd."},
                                                     {u"FileDescription", u"Orvane Karvel Setup"},
                                                     {u"FileVersion", u"3.40"},
                                                     {u"LegalCopyright", FromUtf8(ReadSetting("CopyrightMaker"))},
                                                     {u"ProductName", u"Orvane Karvel"},
                                                     {u"ProductVersion", u"3.40"}};
    EXPECT_EQ(info.StringTables[0].Strings, expected);
    // The resources command prints the version strings as name, tab, value.
    EXPECT_NE(Run({"resources", Output().string()}).out.find("FileDescription\tOrvane Karvel Setup"),
              std::string::npos);

    // The Chinese text set's strings under the Chinese language.
    SetSetting("TextMode", "TextMode = 0");
    // TextMode = 0 switches the version resource to the Chinese text set.
    ASSERT_EQ(Build({"--no-uninstaller"}).exitCode, 0);
    for (const pe::Resource& r : pe::ReadResources(ReadFile(Output())))
        if (r.Type == pe::ResourceId::Number(pe::rtVersion)) {
            const pe::VersionInfoContents chinese = pe::ReadVersionInfo(r.Data);
            EXPECT_EQ(chinese.Translations.at(0).Language, 0x0804);
            // CompanyName is taken from PublisherChinese, and FileDescription from the Chinese
            // display name with its Chinese suffix.
            EXPECT_EQ(ToUtf8(chinese.StringTables.at(0).Strings.at(0).second), "霍林");
            EXPECT_EQ(ToUtf8(chinese.StringTables.at(0).Strings.at(1).second), "Orvane画图 安装程序");
        }
}

// Product.ini's line that gives key, counted from 1; 0 for none.
int LineOf(const fs::path& ini, const std::string& key) {
    // Returns the 1-based number of the first line beginning with key and a space, so "Key="
    // without a space, or a longer key with the same start, is not matched. A key on the third
    // line gives 3.
    std::istringstream in(ReadFile(ini));
    int number = 1;
    for (std::string line; std::getline(in, line); ++number)
        if (line.rfind(key + " ", 0) == 0) return number;
    return 0;
}

// The uninstall entry's key is named after each display name: a name no registry key can
// have is refused on its line (a backslash would make the entry a key inside another
// key, which Apps & Features and winget never see), with no installer; what a key's name
// may hold is built, its length counted in UTF-16 characters as Windows counts them.
TEST_F(StpBuild, ADisplayNameMustBeAbleToNameARegistryKey) {
    // 256 characters outside ASCII that are each one UTF-16 unit, though three UTF-8 bytes: the
    // limit must be counted in UTF-16, not in bytes.
    const std::string chinese256 = ToUtf8(std::u16string(256, u'画'));
    // 128 of these make 256 UTF-16 units in only 128 code points, so the count must be in UTF-16
    // units, not code points.
    std::string memos;  // U+1F4DD, two UTF-16 characters each
    for (int i = 0; i < 128; ++i) memos += "\xF0\x9F\x93\x9D";
    const struct {
        const char* key;
        std::string value;
        const char* fault;
    } refused[] = {
        {"DisplayNameEnglish", "Lumen\\Notes Pro", "it holds \\,"},
        {"DisplayNameChinese", "Lumen\\Notes Pro", "it holds \\,"},
        {"DisplayNameChinese", "\\", "it holds \\,"},
        {"DisplayNameEnglish", "", "it is empty"},
        {"DisplayNameChinese", std::string(256, 'x'), "256 characters, more than the 255 of a registry key's name"},
        {"DisplayNameEnglish", chinese256, "256 characters, more than the 255"},
        {"DisplayNameChinese", memos, "256 characters, more than the 255"},
        {"DisplayNameEnglish", "Notes\tPro", "control character U+0009"},
        {"DisplayNameChinese", "Notes\x1B-Pro", "control character U+001B"},
        {"DisplayNameEnglish", std::string("Notes\0Pro", 9), "control character U+0000"},
        {"DisplayNameEnglish", "Notes\x7F-Pro", "control character U+007F"},
        {"DisplayNameChinese", "Notes\xC2\x85-Pro", "control character U+0085"},  // NEL
    };
    // Each case starts from a fresh product and no installer folder, so only the one bad name can
    // fail the build.
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        MakeProduct();
        fs::remove_all(File("installer"));
        SetSetting(c.key, std::string(c.key) + " = " + c.value);
        // The line is read after SetSetting, since the message must name wherever the key ends up.
        const int line = LineOf(Product() / "product.ini", c.key);
        const Result result = Build({"--no-uninstaller"});
        EXPECT_EQ(result.exitCode, 1) << result.err;
        const std::string where = "stp: error: " + (Product() / "product.ini").string() + ":" + std::to_string(line) +
                                  ": " + c.key + " cannot name the uninstall entry's registry key: ";
        // rfind at 0 checks the message begins with this file, line and key, not merely that they
        // appear somewhere in it.
        EXPECT_EQ(result.err.rfind(where, 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.fault), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(Output()));
    }

    // Names just inside the limits. 255 one-unit characters, or memos.substr(4) + "x", which is
    // 127 surrogate pairs plus one character, 255 units in all. Also the path punctuation a key
    // may hold, all but the backslash.
    const struct {
        Setting setting;
        std::string value;
    } built[] = {
        {Setting::DisplayNameChinese, ToUtf8(std::u16string(255, u'画'))},
        {Setting::DisplayNameEnglish, std::string(255, 'x')},
        {Setting::DisplayNameEnglish, "Lumen/Notes Pro: *?\"<>| 1.0."},
        {Setting::DisplayNameChinese, memos.substr(4) + "x"},
    };
    for (const auto& c : built) {
        const char* key = SettingOf(c.setting).Key;
        SCOPED_TRACE(std::string(key) + " = " + c.value);
        MakeProduct();
        SetSetting(key, std::string(key) + " = " + c.value);
        const Result result = Build({"--no-uninstaller"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // An accepted name is written verbatim into its string.
        EXPECT_EQ(ToUtf8(Strings().at(SettingOf(c.setting).StringId)), c.value);
    }
}

// stp init's folder builds as it is and lists every setting of the table, the vendor's
// own commented out; a name the uninstall entry's key cannot have is refused before
// anything is written.
TEST_F(StpBuild, InitWritesAProductFolderThatBuilds) {
    const fs::path folder = File("acme");
    Result result = Run({"init", folder.string(), "--name", "Acme Paint", "--exe", "AcmePaint"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string ini = ReadFile(folder / "product.ini");
    // Settings outside the extension set appear as "Key = " lines. Extensions appear commented out
    // as "# Key = ", so the folder builds without them.
    for (const SettingRow& setting : kSettings)
        EXPECT_NE(ini.find(std::string(setting.Extension ? "\n# " : "\n") + setting.Key + " = "), std::string::npos)
            << setting.Key;
    // Each per-language key appears only commented out.
    for (const LanguageSettingRow& setting : kLanguageSettings)
        EXPECT_NE(ini.find(std::string("\n# ") + setting.Prefix), std::string::npos) << setting.Prefix;
    // The build needs the program that --exe named, so its file is written into the folder.
    WriteFile(folder / "AcmePaint.exe", "MZ the program");
    // The build writes into an existing folder; the missing-folder case below fails without one.
    fs::create_directories(File("installer"));
    result = Run({"build", folder.string(), "-o", Output().string(), "--stub", File("stub.exe").string(),
                  "--uninstaller-stub", File("stub.exe").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // --name becomes the Chinese display name. NoticeLabel stays absent, being commented out.
    EXPECT_EQ(ToUtf8(Strings().at(SettingOf(Setting::DisplayNameChinese).StringId)), "Acme Paint");
    EXPECT_EQ(Strings().count(SettingOf(Setting::NoticeLabel).StringId), 0u);

    // A backslash, an empty or blank name, or 256 characters are refused with exit 2 before init
    // creates the folder.
    for (const std::string& name : std::vector<std::string>{"Lumen\\Notes", "", "  ", std::string(256, 'x')}) {
        result = Run({"init", File("refused").string(), "--name", name});
        EXPECT_EQ(result.exitCode, 2) << name;
        EXPECT_NE(result.err.find("--name cannot name the uninstall entry's registry key"), std::string::npos)
            << result.err;
        EXPECT_FALSE(fs::exists(File("refused"))) << name;
    }
}

// The resource of that type and name; null for none.
const pe::Resource* ResourceNamed(const std::vector<pe::Resource>& resources, const pe::ResourceId& type,
                                  const pe::ResourceId& name) {
    for (const pe::Resource& r : resources)
        if (r.Type == type && r.Name == name) return &r;
    return nullptr;
}

std::uint16_t StringOf(std::uint16_t first, const char* tag) {
    // The per-language string's id is the block's first id plus the row's index in the table.
    // FindLanguage's result is dereferenced, so the tag must be one stp knows.
    return static_cast<std::uint16_t>(first + IndexOf(*FindLanguage(FromUtf8(tag))));
}

// The languages a product lists: the list as the stubs read it, the chosen language's tag
// as TextMode, the per-language keys given as strings and an agreement, in the installer
// and in its uninstaller alike; the version resource in TextMode's language.
TEST_F(StpBuild, WritesTheLanguagesAndTheirOwnKeys) {
    // A BOM and a UTF-8 "ü"; the resource must keep the text without the BOM.
    WriteFile(Product() / "lizenz.txt", "\xEF\xBB\xBFLizenz f\xC3\xBCr alle\n");
    // TextMode is given in upper case, and is written back as the table's tag "de".
    SetSetting("TextMode", "TextMode = DE");
    // Languages mixes commas, spaces and letter case and is normalized to "de,fr,en". The key
    // suffix ".DE" is also read as de.
    for (const char* line : {"Languages = de, FR en", "DisplayName.de = Karvel Malen", "Publisher.DE = Hollin Werke",
                             "License.de = lizenz.txt"})
        SetSetting(std::string(line).substr(0, std::string(line).find(' ')), line);
    const Result result = Build();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_NO_FATAL_FAILURE(UnpackInstaller(Output(), File("p.stp"), File("unpacked"), *this));
    // The installer and the uninstaller inside its package must carry the same language strings.
    const std::pair<bool, std::string> images[] = {{true, ReadFile(Output())},
                                                   {false, ReadFile(File("unpacked") / "Uninst.exe")}};
    for (const auto& [setup, image] : images) {
        SCOPED_TRACE(setup ? "installer" : "uninstaller");
        const auto resources = pe::ReadResources(image);
        const auto strings = pe::ReadStringTable(resources);
        EXPECT_EQ(ToUtf8(strings.at(kLanguagesString)), "de,fr,en");
        EXPECT_EQ(ToUtf8(strings.at(SettingOf(Setting::TextMode).StringId)), "de");
        EXPECT_EQ(ToUtf8(strings.at(StringOf(kDisplayNameStrings, "de"))), "Karvel Malen");
        EXPECT_EQ(ToUtf8(strings.at(StringOf(kPublisherStrings, "de"))), "Hollin Werke");
        // Only the keys given: French takes English's.
        EXPECT_EQ(strings.count(StringOf(kDisplayNameStrings, "fr")), 0u);
        EXPECT_EQ(strings.count(StringOf(kPublisherStrings, "fr")), 0u);
        const pe::Resource* licence =
            ResourceNamed(resources, pe::ResourceId::Named(kStpTextType), pe::ResourceId::Named(u"License.de"));
        // The agreement is carried only by the installer, under kResourceLanguage; the uninstaller
        // has none.
        if (setup) {
            ASSERT_NE(licence, nullptr);
            EXPECT_EQ(licence->Data, "Lizenz f\xC3\xBCr alle\n");
            EXPECT_EQ(licence->Language, kResourceLanguage);
        } else {
            EXPECT_EQ(licence, nullptr);
        }
        const pe::Resource* version =
            ResourceNamed(resources, pe::ResourceId::Number(pe::rtVersion), pe::ResourceId::Number(1));
        ASSERT_NE(version, nullptr);
        const pe::VersionInfoContents info = pe::ReadVersionInfo(version->Data);
        // The version resource and its string table take TextMode de's language, 0x0407.
        EXPECT_EQ(version->Language, 0x0407);
        ASSERT_EQ(info.StringTables.size(), 1u);
        EXPECT_EQ(info.StringTables[0].Language, 0x0407);
        // Name and company come from DisplayName.de and Publisher.de. Only FileDescription's
        // suffix differs between the two programs.
        const std::vector<pe::VersionString> expected = {
            {u"CompanyName", u"Hollin Werke"},
            {u"FileDescription", setup ? u"Karvel Malen Setup" : u"Karvel Malen Uninstall"},
            {u"FileVersion", u"3.40"},
            {u"LegalCopyright", FromUtf8(ReadSetting("CopyrightMaker"))},
            {u"ProductName", u"Karvel Malen"},
            {u"ProductVersion", u"3.40"}};
        EXPECT_EQ(info.StringTables[0].Strings, expected);
    }

    // A language without its own keys names the product as English does; --text-mode
    // picks among the carried ones.
    ASSERT_EQ(Build({"--text-mode", "fr", "--no-uninstaller"}).exitCode, 0);
    EXPECT_EQ(ToUtf8(Strings().at(SettingOf(Setting::TextMode).StringId)), "fr");
    const std::vector<pe::Resource> resources = pe::ReadResources(ReadFile(Output()));
    const pe::Resource* version =
        ResourceNamed(resources, pe::ResourceId::Number(pe::rtVersion), pe::ResourceId::Number(1));
    ASSERT_NE(version, nullptr);
    const pe::VersionInfoContents french = pe::ReadVersionInfo(version->Data);
    // French has no keys of its own, so CompanyName (index 0) and ProductName (index 4) fall back
    // to the English settings.
    EXPECT_EQ(french.StringTables.at(0).Language, 0x040C);
    EXPECT_EQ(ToUtf8(french.StringTables.at(0).Strings.at(0).second), "Orvane Software");
    EXPECT_EQ(ToUtf8(french.StringTables.at(0).Strings.at(4).second), "Orvane Karvel");
}

// What a product's languages cannot be: exit 1 naming product.ini's line and the key, or
// exit 2 for --text-mode that names no language, and no installer.
TEST_F(StpBuild, RefusesLanguagesItCannotCarry) {
    const struct {
        const char* name;
        std::vector<std::string> lines;  // set in product.ini, in this order
        std::string atKey;               // the key whose line the message names
        std::vector<std::string> expected;
        // Extra arguments for the build; most cases pass none.
        std::vector<std::string> args = {};
        // A product.ini fault exits 1; a bad --text-mode is a usage error and exits 2.
        int exitCode = 1;
    } cases[] = {
        {"unknown tag in Languages",
         {"Languages = de, xx"},
         "Languages",
         {"Languages: 'xx' is no language stp knows", "stp docs languages"}},
        {"Languages without a tag", {"Languages = , "}, "Languages", {"Languages must name at least one language"}},
        {"per-language key without Languages",
         {"DisplayName.de = Karvel Malen"},
         "DisplayName.de",
         {"DisplayName.de: the installer does not carry de", "add it to Languages"}},
        {"per-language key of an unlisted language",
         {"Languages = de, fr, en", "TextMode = auto", "DisplayName.ja = Karvel"},
         "DisplayName.ja",
         {"DisplayName.ja: the installer does not carry ja (Languages lists de,fr,en)"}},
        {"per-language key of no language",
         {"Languages = all", "Publisher.xx = Hollin"},
         "Publisher.xx",
         {"Publisher.xx: 'xx' is no language stp knows"}},
        {"an alias is no tag",
         {"Languages = all", "DisplayName.2 = Karvel"},
         "DisplayName.2",
         {"DisplayName.2: '2' is no language stp knows"}},
        {"English's own display name",
         {"Languages = all", "DisplayName.en = Karvel"},
         "DisplayName.en",
         {"DisplayName.en: en has a setting of its own for it: set DisplayNameEnglish instead"}},
        {"Chinese's own agreement",
         {"Languages = all", "License.zh-hans = eula.txt"},
         "License.zh-hans",
         {"License.zh-Hans: zh-Hans has a setting of its own for it: set LicenseChinese instead"}},
        {"agreement file missing",
         {"Languages = de, en", "TextMode = en", "License.de = lizenz.txt"},
         "License.de",
         {"License.de: ", "lizenz.txt: no such file"}},
        {"display name no key can have",
         {"Languages = de, en", "TextMode = 2", "DisplayName.de = Karvel\\Malen"},
         "DisplayName.de",
         {"DisplayName.de cannot name the uninstall entry's registry key"}},
        {"TextMode naming an uncarried language",
         {"Languages = de, fr", "TextMode = en"},
         "TextMode",
         {"TextMode en names en, which the installer does not carry (Languages lists de,fr)",
          "set TextMode = auto or a listed tag"}},
        {"TextMode naming a language without Languages",
         {"TextMode = ja"},
         "TextMode",
         {"TextMode ja names ja", "(without Languages it carries zh-Hans,en)", "or list it in Languages"}},
        {"the default TextMode naming an uncarried language",
         {"TextMode", "Languages = de, fr"},
         "Languages",
         {"(no TextMode: 0) TextMode 0 names zh-Hans, which the installer does not carry"}},
        {"the same key twice",
         {"Languages = all", "TextMode = auto", "Publisher.de = A", "Publisher.DE = B"},
         "Publisher.DE",
         {"'Publisher.de' set again"}},
        {"--text-mode naming an uncarried language",
         {"Languages = de, fr", "TextMode = de"},
         "",
         {"--text-mode: TextMode ja names ja"},
         {"--text-mode", "ja"}},
        {"--text-mode naming no language",
         {},
         "",
         {"--text-mode must be 0, 2, auto or a language's tag"},
         {"--text-mode", "xx"},
         2},
    };
    // In the "default TextMode" case, the bare "TextMode" line drops the setting. TextMode then
    // defaults to 0, naming zh-Hans, which "de, fr" does not carry, so the error lands on
    // Languages' line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProduct();
        fs::remove_all(File("installer"));
        // A key alone drops its line: the setting is absent.
        for (const std::string& line : c.lines)
            SetSetting(line.substr(0, line.find(' ')), line.find('=') == std::string::npos ? "" : line);
        // An empty atKey means the message names no product.ini line, for the --text-mode cases,
        // so no prefix is checked.
        const int line = c.atKey.empty() ? 0 : LineOf(Product() / "product.ini", c.atKey);
        const Result result = Build(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // LineOf also gives 0 when the key is not in the file, and then the prefix goes unchecked
        // as well.
        if (line) {
            EXPECT_EQ(result.err.rfind(
                          "stp: error: " + (Product() / "product.ini").string() + ":" + std::to_string(line) + ": ", 0),
                      0u)
                << result.err;
        }
        for (const std::string& fragment : c.expected)
            EXPECT_NE(result.err.find(fragment), std::string::npos) << result.err;
        // No case may leave an installer behind.
        EXPECT_FALSE(fs::exists(Output()));
    }
}

// Scope: machine, user or both in any letter case, written into both programs' string
// tables in lower case, and only when given; any other value is refused on its line.
TEST_F(StpBuild, ScopeIsMachineUserOrBoth) {
    const struct {
        const char* value;
        const char* written;  // null: refused
    } cases[] = {
        {"machine", "machine"}, {"User", "user"},   {"BOTH", "both"},           {"all", nullptr},
        {"", nullptr},          {"users", nullptr}, {"user, machine", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        MakeProduct();
        fs::remove_all(File("installer"));
        // "Scope = " with an empty value is a given but empty setting, refused like any other
        // word.
        SetSetting("Scope", std::string("Scope = ") + c.value);
        const Result result = Build();
        if (!c.written) {
            EXPECT_EQ(result.exitCode, 1) << result.err;
            // The message names Scope's line and quotes the refused value as written.
            EXPECT_NE(result.err.find("product.ini:" + std::to_string(LineOf(Product() / "product.ini", "Scope")) +
                                      ": Scope must be machine, user or both, not '" + c.value + "'"),
                      std::string::npos)
                << result.err;
            EXPECT_FALSE(fs::exists(Output()));
            continue;
        }
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The value is written in lower case, and below it must match in the uninstaller's string
        // table too.
        EXPECT_EQ(ToUtf8(Strings().at(SettingOf(Setting::Scope).StringId)), c.written);
        ASSERT_NO_FATAL_FAILURE(UnpackInstaller(Output(), File("p.stp"), File("unpacked"), *this));
        EXPECT_EQ(ToUtf8(pe::ReadStringTable(pe::ReadResources(ReadFile(File("unpacked") / "Uninst.exe")))
                             .at(SettingOf(Setting::Scope).StringId)),
                  c.written);
        // Clears the extraction so the next case's Uninst.exe is read fresh.
        fs::remove_all(File("unpacked"));
    }
}

// The execution level the installer's and the uninstaller's manifests ask for: an
// administrator's for an installation for all users (and without Scope, as before it
// existed); the invoker's where it may be the user's alone, the stubs raising themselves
// for all users.
TEST_F(StpBuild, ScopeUserOrBothAsksForTheInvokersRights) {
    const struct {
        const char* line;  // empty: no Scope
        const char* level;
    } cases[] = {
        {"", "requireAdministrator"},
        {"Scope = machine", "requireAdministrator"},
        {"Scope = user", "asInvoker"},
        {"Scope = both", "asInvoker"},
    };
    const auto manifest = [](const std::string& image) {
        const auto resources = pe::ReadResources(image);  // the found resource points into it
        const pe::Resource* found =
            ResourceNamed(resources, pe::ResourceId::Number(pe::rtManifest), pe::ResourceId::Number(1));
        return found ? found->Data : std::string();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MakeProduct();
        // An empty line drops Scope altogether, the "no Scope" case.
        SetSetting("Scope", c.line);
        ASSERT_EQ(Build().exitCode, 0);
        // Clears the earlier case's extraction before unpacking this build.
        fs::remove_all(File("unpacked"));
        ASSERT_NO_FATAL_FAILURE(UnpackInstaller(Output(), File("p.stp"), File("unpacked"), *this));
        const std::string images[] = {ReadFile(Output()), ReadFile(File("unpacked") / "Uninst.exe")};
        for (const std::string& image : images) {
            const std::string text = manifest(image);
            // Both manifests must ask for the expected level.
            EXPECT_NE(text.find(std::string("<requestedExecutionLevel level=\"") + c.level + "\""), std::string::npos)
                << text;
            // find equal to rfind means the level is requested exactly once, since the check above
            // fails when it is absent.
            EXPECT_EQ(text.find("requestedExecutionLevel"), text.rfind("requestedExecutionLevel")) << text;
        }
    }
}

// An installation for one user writes nothing every user shares: with Scope = user a
// payload line that puts a file into the system folder is refused on its line, and so is
// such a row of a ready package; a root row lands in the installation folder, and Scope =
// both may carry such rows (its installer refuses a per-user install of them).
TEST_F(StpBuild, ScopeUserRefusesWhatGoesIntoTheSystemFolder) {
    // Payload lines are tab-separated: the source, the destination, and an optional third field.
    // "root" there makes a $System$ row land in the installation folder and pass under Scope =
    // user.
    const struct {
        const char* scope;
        std::string line;      // added to payload.txt
        std::string expected;  // in the error; empty: built
    } cases[] = {
        {"user", "files/readme.txt\t$System$", "puts readme.txt into $System$ (the Windows system folder)"},
        {"user", "files/data\t$third$lib\\", "puts palette.txt into $Third$lib\\ (the Windows system folder)"},
        {"user", "files/readme.txt\t$System$\troot", ""},
        {"user", "files/readme.txt\tdocs\\", ""},
        {"both", "files/readme.txt\t$System$", ""},
        {"machine", "files/data\t$Third$lib\\", ""},
    };
    // A folder source is reported by the file inside it (palette.txt). The message spells $third$
    // as $Third$.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scope) + ": " + c.line);
        MakeProduct();
        fs::remove_all(File("installer"));
        SetSetting("Scope", std::string("Scope = ") + c.scope);
        const std::string list = ReadFile(Product() / "payload.txt");
        WriteFile(Product() / "payload.txt", list + c.line + "\n");
        const Result result = Build();
        if (c.expected.empty()) {
            EXPECT_EQ(result.exitCode, 0) << result.err;
            continue;
        }
        // The added line's number is the count of newlines in the existing list plus one. This
        // holds because the list ends with a newline: three lines ending in "\n" put the new one
        // at 4.
        const int line = static_cast<int>(std::count(list.begin(), list.end(), '\n')) + 1;
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // The error also names Scope = user, the setting that makes the row a fault.
        for (const std::string& fragment :
             {"payload.txt:" + std::to_string(line) + ": " + c.expected, std::string("Scope = user")})
            EXPECT_NE(result.err.find(fragment), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(Output()));
    }

    // A ready package's row, named by its number.
    MakeProduct();
    fs::remove_all(File("installer"));
    SetSetting("Scope", "Scope = user");
    WriteFile(Product() / "payload.txt", ReadFile(Product() / "payload.txt") + "files/readme.txt\t$System$\n");
    const fs::path package = File("ready.stp");
    // stp pack builds the package from the payload list, including the system-folder row.
    ASSERT_EQ(Run({"pack", "-o", package.string(), (Product() / "payload.txt").string()}).exitCode, 0);
    const Result result = Build({"--package", package.string()});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // A ready package has no payload.txt line to name, so the error names the package file and the
    // row's number.
    EXPECT_NE(result.err.find("ready.stp: row 4 puts readme.txt into $System$"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(Output()));
}

// A ready package is carried as it is; its table gives the size and must hold the program.
TEST_F(StpBuild, CarriesAReadyPackage) {
    // Both sizes must come out as for a product folder, read here from the ready package's table.
    SetSetting("NeedSize", "NeedSize = auto");
    SetSetting("UninstallEntry", "UninstallEntry = full");
    const fs::path package = File("ready.stp");
    ASSERT_EQ(Run({"pack", "-o", package.string(), (Product() / "payload.txt").string()}).exitCode, 0);
    Result result = Build({"--package", package.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::int64_t total = 0;
    for (const char* file : {"Karvel.exe", "files/readme.txt", "files/data/palette.txt"})
        total += static_cast<std::int64_t>(fs::file_size(Product() / file));
    EXPECT_EQ(ToUtf8(Strings().at(1012)), ToUtf8(FormatByteSize(total, u".")));
    EXPECT_EQ(ToUtf8(Strings().at(kEstimatedSizeString)), std::to_string((total + 1023) / 1024));

    // The same payload packed with a password: its table cannot be read to find the sizes and the
    // program, so the build refuses it.
    ASSERT_EQ(Run({"pack", "-o", package.string(), "--password", "x", (Product() / "payload.txt").string()}).exitCode,
              0);
    result = Build({"--package", package.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("does not open without a password"), std::string::npos) << result.err;
}

// Each damaged product folder: exit 1, a message naming the file and what is wrong, and
// no installer.
TEST_F(StpBuild, ABadProductFolderNamesTheFaultAndWritesNothing) {
    const struct {
        const char* name;
        std::function<void(StpBuild&)> damage;
        std::vector<std::string> expected;  // fragments of the message
    } cases[] = {
        {"missing key", [](StpBuild& t) { t.SetSetting("ExeName", ""); }, {"product.ini", "no ExeName"}},
        {"text mode 1",
         [](StpBuild& t) { t.SetSetting("TextMode", "TextMode = 1"); },
         {"product.ini:", "TextMode must be 0"}},
        {"freeware word",
         [](StpBuild& t) { t.SetSetting("Freeware", "Freeware = maybe"); },
         {"product.ini:", "Freeware"}},
        {"unknown key",
         [](StpBuild& t) { t.SetSetting("Colour", "Colour = red"); },
         {"product.ini:", "unknown setting 'Colour'"}},
        {"no equals", [](StpBuild& t) { t.SetSetting("Colour", "just words"); }, {"product.ini:", "NAME = value"}},
        {"picture missing",
         [](StpBuild& t) { fs::remove(t.Product() / "art" / "ImageLeft2.jpg"); },
         {"ImageLeft2.jpg", "missing"}},
        {"picture not JPEG",
         [](StpBuild& t) { WriteFile(t.Product() / "art" / "ImageLeft0.jpg", "\x89PNG\r\n\x1A\n"); },
         {"ImageLeft0.jpg", "not a JPEG"}},
        {"bitmap not BMP",
         [](StpBuild& t) { WriteFile(t.Product() / "art" / "ImageIcon.bmp", "GIF89a"); },
         {"ImageIcon.bmp", "not a BMP"}},
        {"2x picture not twice the size",
         [](StpBuild& t) {
             // Copying the 1x picture as the 2x one keeps the same size, 160 x 308, which is not
             // double, so both sizes are named.
             WriteFile(t.Product() / "art" / "ImageLeft2@2x.jpg", ReadFile(t.Product() / "art" / "ImageLeft2.jpg"));
         },
         {"ImageLeft2@2x.jpg", "160 x 308 pixels, not twice the 160 x 308 of ImageLeft2.jpg"}},
        {"2x bitmap not twice the size",
         [](StpBuild& t) {
             // The same for the bitmap: a 32 x 32 copy is not the required 64 x 64.
             fs::copy_file(t.Product() / "art" / "ImageIcon.bmp", t.Product() / "art" / "ImageIcon@2x.bmp");
         },
         {"ImageIcon@2x.bmp", "32 x 32 pixels, not twice the 32 x 32"}},
        {"2x picture not JPEG",
         [](StpBuild& t) { WriteFile(t.Product() / "art" / "ImageLeft0@2x.jpg", "GIF89a"); },
         {"ImageLeft0@2x.jpg", "not a JPEG"}},
        {"icon not ICO",
         [](StpBuild& t) { WriteFile(t.Product() / "art" / "AppIcon.ico", "not an icon"); },
         {"AppIcon.ico", "not an icon"}},
        {"version not a file name",
         [](StpBuild& t) { t.SetSetting("Version", "Version = 2.0/beta"); },
         {"product.ini:", "Version '2.0/beta'"}},
        {"version no number",
         [](StpBuild& t) { t.SetSetting("Version", "Version = beta 2"); },
         {"product.ini:", "Version must begin with a number", "beta 2"}},
        {"version part too large",
         [](StpBuild& t) { t.SetSetting("Version", "Version = 1.70000"); },
         {"product.ini:", "Version must begin with a number"}},
        {"unknown uninstall entry",
         [](StpBuild& t) { t.SetSetting("UninstallEntry", "UninstallEntry = all"); },
         {"product.ini:", "UninstallEntry must be basic or full, not 'all'"}},
        {"start menu word",
         [](StpBuild& t) { t.SetSetting("StartMenu", "StartMenu = true"); },
         {"product.ini:", "StartMenu must be yes or no"}},
        {"antivirus notice word",
         [](StpBuild& t) { t.SetSetting("AntivirusNotice", "AntivirusNotice = off"); },
         {"product.ini:", "AntivirusNotice must be yes or no"}},
        {"text mode word",
         [](StpBuild& t) { t.SetSetting("TextMode", "TextMode = chinese"); },
         {"product.ini:", "or auto"}},
        {"notice label empty",
         [](StpBuild& t) { t.SetSetting("NoticeLabel", "NoticeLabel ="); },
         {"product.ini:", "NoticeLabel must not be empty"}},
        {"maker folder no file name",
         [](StpBuild& t) { t.SetSetting("MakerFolder", "MakerFolder = Maker\\Sub"); },
         {"product.ini:", "MakerFolder 'Maker\\Sub' cannot be part of a file name"}},
        {"licence missing",
         [](StpBuild& t) { t.SetSetting("LicenseEnglish", "LicenseEnglish = eula.txt"); },
         {"product.ini:", "LicenseEnglish", "eula.txt: no such file"}},
        {"licence empty",
         [](StpBuild& t) {
             // A BOM followed only by a space and a line break counts as empty.
             WriteFile(t.Product() / "eula.txt", "\xEF\xBB\xBF \r\n");
             t.SetSetting("LicenseChinese", "LicenseChinese = eula.txt");
         },
         {"product.ini:", "LicenseChinese", "eula.txt: empty"}},
        {"licence not UTF-8",
         [](StpBuild& t) {
             // A lone 0xFC byte followed by ASCII is not valid UTF-8.
             WriteFile(t.Product() / "eula.txt", "Lizenz f\xFCr alle");
             t.SetSetting("LicenseEnglish", "LicenseEnglish = eula.txt");
         },
         {"product.ini:", "eula.txt: not UTF-8"}},
        {"licence too long",
         [](StpBuild& t) {
             // 256 * 1024 + 1 = 262145 bytes, one over the 262144 limit.
             WriteFile(t.Product() / "eula.txt", std::string(256 * 1024 + 1, 'x'));
             t.SetSetting("LicenseEnglish", "LicenseEnglish = eula.txt");
         },
         {"product.ini:", "262145 bytes, more than the 262144"}},
        {"program name with .exe",
         [](StpBuild& t) { t.SetSetting("ExeName", "ExeName = Karvel.exe"); },
         {"product.ini:", "without .exe"}},
        {"payload source missing",
         [](StpBuild& t) { fs::remove(t.Product() / "files" / "readme.txt"); },
         {"payload.txt:", "readme.txt"}},
        {"no program", [](StpBuild& t) { fs::remove(t.Product() / "Karvel.exe"); }, {"payload.txt:", "Karvel.exe"}},
        {"program in a sub-folder",
         [](StpBuild& t) {
             // "Program.exe\t" is 11 characters, so the replace keeps the name and adds the
             // destination bin\. The payload then lists no program at the root.
             std::string list = ReadFile(t.Product() / "payload.txt");
             list.replace(list.find("Karvel.exe\t"), 11, "Karvel.exe\tbin\\");
             WriteFile(t.Product() / "payload.txt", list);
         },
         {"payload.txt", "lists no Karvel.exe"}},
        {"output folder missing", [](StpBuild& t) { fs::remove_all(t.File("installer")); }, {"setup.exe"}},
    };
    for (const auto& c : cases) {
        MakeProduct();
        fs::remove_all(File("installer"));
        c.damage(*this);
        // The arguments are taken after the damage, before the installer folder is made again.
        const std::vector<std::string> args = BuildArgs();
        // Recreates the output folder for every other case, so only the damage under test can fail
        // the build.
        if (std::string(c.name) != "output folder missing") fs::create_directories(File("installer"));
        const Result result = Run(args);
        EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.err;
        // rfind at 0 requires the message to begin with "stp: error: ".
        EXPECT_EQ(result.err.rfind("stp: error: ", 0), 0u) << c.name << ": " << result.err;
        for (const std::string& fragment : c.expected)
            EXPECT_NE(result.err.find(fragment), std::string::npos) << c.name << ": " << result.err;
        EXPECT_FALSE(fs::exists(Output())) << c.name;
        // The missing-folder case may leave no folder; any folder that exists must be empty, with
        // no partial installer or temporary file.
        if (fs::exists(File("installer"))) {
            EXPECT_TRUE(fs::is_empty(File("installer"))) << c.name << ": something was left behind";
        }
    }
}

}  // namespace
}  // namespace stp
