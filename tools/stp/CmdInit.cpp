// stp init: starts a product folder that stp build takes: a commented product.ini,
// generic artwork and a payload.txt naming the program.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "datatable/Text.h"
#include "package/NativePath.h"
#include "product/Languages.h"
#include "product/ProductTable.h"
#include "tools/stp/Command.h"
#include "tools/stp/CommandLine.h"
#include "tools/stp/GenericArt.h"

namespace stp::tool {

namespace {

namespace fs = std::filesystem;

// Both options take a value. --name defaults to "My Product", and --exe defaults to what
// ExeFromName makes of the name.
constexpr OptionSpec kOptions[] = {{"name", true}, {"exe", true}};

// The program's base name from the product's name: its letters and digits.
std::string ExeFromName(const std::string& name) {
    std::string exe;
    for (const char c : name) {
        // Only letters and digits are kept, so "My Product 2!" gives "MyProduct2". A name with
        // none of them, such as "!!!", gives "Program". The cast keeps bytes above 127 out of
        // isalnum as negative values.
        if (std::isalnum(static_cast<unsigned char>(c))) exe += c;
    }
    return exe.empty() ? "Program" : exe;
}

// What stp init writes for a setting the table leaves without a default.
std::string InitialValue(Setting setting, const std::string& name, const std::string& exe) {
    switch (setting) {
    case Setting::WindowClass: return exe + "MainWindow";
    case Setting::TitleEnglish:
    case Setting::TitleChinese:
    case Setting::DisplayNameEnglish:
    case Setting::DisplayNameChinese: return name;
    case Setting::Freeware: return "-1";
    case Setting::ExeName: return exe;
    case Setting::Version: return "1.0";
    case Setting::NeedSize: return "auto";
    case Setting::TextMode: return "2";
    case Setting::CopyrightAuthor: return "版权所有 © " + name;
    case Setting::CopyrightMaker: return "Copyright © " + name + ". All rights reserved.";
    // An empty list is parsed and written back as text, so product.ini starts with whatever list
    // ParseLanguageList yields for no input.
    case Setting::Languages: return ToUtf8(LanguageListText(ParseLanguageList(u"")));
    // Any other setting takes the table's own default, converted to UTF-8.
    default: return ToUtf8(SettingOf(setting).Default);
    }
}

// The per-language keys, commented out, shown for the first language without settings of
// its own, with English's values: what that language takes when they are not given.
std::string PerLanguageKeys(const std::string& name, const std::string& exe) {
    const LanguageRow* example = nullptr;
    for (const LanguageRow& language : kLanguages)
        if (!example && !language.DisplayName) example = &language;
    const std::string tag = example->Tag;
    std::string text =
        "\n# For each language Languages lists that has no setting of its own above, KEY.<tag>;\n"
        "# without one, that language takes English's.\n";
    for (const LanguageSettingRow& setting : kLanguageSettings) {
        std::string help = setting.Help;
        help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
        // The license setting gets a file name made from the tag: with a tag "xx" it becomes
        // "license.xx.txt". Every other setting shows English's own value, read through the member
        // pointer setting.Own from English()'s row.
        const std::string value = setting.Check == SettingCheck::LicenseFile
                                      ? "license." + tag + ".txt"
                                      : InitialValue(*(English().*setting.Own), name, exe);
        // Each key is written commented out as "# <Prefix><tag> = value", beneath its capitalized
        // help line.
        text += "\n# " + help + " (optional)\n# " + setting.Prefix + tag + " = " + value + "\n";
    }
    return text;
}

// Every setting of the product table with its line of help; the settings beyond what
// every installer carries are shown with their defaults, commented out.
std::string ProductIni(const std::string& name, const std::string& exe) {
    std::string text = "# The installer of " + name +
                       ": what its wizard shows and how it knows the running\n"
                       "# program. One setting a line, NAME = value; lines starting with # are notes. stp build\n"
                       "# reads this file, the pictures and icons in art/ and the files payload.txt lists.\n";
    bool extensions = false;
    for (const SettingRow& setting : kSettings) {
        // The heading is written once, just before the first row marked Extension. Rows from there
        // on are treated as the user's own choices.
        if (setting.Extension && !extensions) {
            text += "\n# Your own choices: without them the installer behaves as the demo's does.\n";
            extensions = true;
        }
        std::string help = setting.Help;
        help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
        text += "\n# " + help + (setting.Required ? "" : " (optional)") + "\n";
        // Extension settings are written behind "# ", so they take no effect until the user
        // removes it. All other settings are written as active lines.
        text += std::string(setting.Extension ? "# " : "") + setting.Key + " = " + InitialValue(setting.Id, name, exe) +
                "\n";
    }
    return text + PerLanguageKeys(name, exe);
}

std::string PayloadList(const std::string& exe) {
    // The text ends with the single line "<exe>.exe<tab>": the program with an empty FOLDER, which
    // stp build requires in the payload.
    return "# The files the installer carries: SOURCE<tab>FOLDER a line. SOURCE, relative to this\n"
           "# folder, is a file, a folder (every file below it, its sub-folders kept below FOLDER)\n"
           "# or a pattern (bin/*.dll: the matching files of bin); a line !*.pdb leaves the files\n"
           "# it matches out of the lines above it. FOLDER is empty for the installation folder,\n"
           "# \"sub\\\" for a folder below it, or $System$ for the Windows system folder. The program\n"
           "# " +
           exe + ".exe must be here, with an empty FOLDER: copy it beside this file.\n" + exe + ".exe\t\n";
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close, so a failed final flush is reported as well as a failed
    // open or write.
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

int RunInit(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, kOptions);
    if (parsed.Positional().size() != 1) throw UsageError("expected one DIR");
    const fs::path dir = NativePath(FromUtf8(parsed.Positional()[0]));
    const std::string name = parsed.Value("name").value_or("My Product");
    std::string exe = parsed.Value("exe").value_or(ExeFromName(name));
    // Strips a trailing lowercase ".exe", so "App.exe" becomes "App". "App.EXE" is kept as it is,
    // and so is ".exe" alone, because the length must exceed 4.
    if (exe.size() > 4 && exe.compare(exe.size() - 4, 4, ".exe") == 0) exe.resize(exe.size() - 4);
    if (exe.empty() || exe.find_first_of("\\/:*?\"<>|") != std::string::npos)
        throw UsageError("--exe must be a file name without a folder");
    // The name goes into single lines of product.ini, so a line break is refused.
    if (name.find_first_of("\r\n") != std::string::npos) throw UsageError("--name must be one line");
    // It becomes the display names, and so the uninstall entry's key, as stp build reads
    // them: without the blanks around.
    const std::size_t first = name.find_first_not_of(" \t");
    // Blanks and tabs are trimmed from both ends, so "  App  " becomes "App" and a name of only
    // blanks becomes empty before RegistryKeyNameFault checks it.
    const std::string trimmed =
        first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t") + 1 - first);
    if (const std::string fault = RegistryKeyNameFault(FromUtf8(trimmed)); !fault.empty())
        throw UsageError("--name cannot name the uninstall entry's registry key: " + fault);

    // Usage errors above reach the caller. Any std::exception from here on is printed and ends
    // with kExitFailure instead.
    try {
        // A vendor's folder is never overwritten.
        for (const char* file : {"product.ini", "payload.txt", "art"}) {
            // All three names are checked before anything is written, so if any one of them
            // exists, nothing in DIR is touched.
            if (fs::exists(dir / file)) throw std::runtime_error((dir / file).string() + " exists already");
        }
        // Creates DIR itself as well when it is missing, along with art/ inside it.
        fs::create_directories(dir / "art");
        Write(dir / "product.ini", ProductIni(name, exe));
        Write(dir / "payload.txt", PayloadList(exe));
        for (const EmbeddedFile& art : kGenericArt)
            Write(dir / "art" / art.Name, std::string(reinterpret_cast<const char*>(art.Bytes), art.Size));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stp: error: %s\n", e.what());
        return kExitFailure;
    }
    // The success message goes to stderr, like the error messages, and names the next step, stp
    // build DIR.
    std::fprintf(stderr,
                 "stp: made %s. Copy %s.exe into it, list any other files in payload.txt, adjust\n"
                 "product.ini and the pictures in art/, then run: stp build %s\n",
                 dir.string().c_str(), exe.c_str(), dir.string().c_str());
    return kExitOk;
}

}  // namespace

const Command kInitCommand = {
    "init",
    "start a product folder for stp build",
    "Usage: stp init DIR [--name NAME] [--exe EXE]\n"
    "\n"
    "Writes into DIR a commented product.ini, generic artwork in art/ and a payload.txt\n"
    "that names the program. Files already there are never overwritten.\n"
    "\n"
    "  --name NAME  the product's display name (default \"My Product\")\n"
    "  --exe EXE    the program's file name (default: the name's letters and digits)\n",
    RunInit,
};

}  // namespace stp::tool
