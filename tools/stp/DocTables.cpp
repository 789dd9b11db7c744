/*
 * Builds Markdown tables from the settings, exit code and language tables and splices them into
 * document text. MarkedTables finds each region between a begin marker line carrying a table name
 * and the next end marker. DocTable turns a name into a freshly built table. WithDocTables
 * rewrites every region's lines with that table, and StaleDocTables only compares them. Both call
 * MarkedTables first, so an unterminated region or an unknown name throws before any result is
 * returned.
 */
#include "tools/stp/DocTables.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "datatable/Text.h"
#include "product/ExitCodes.h"
#include "product/Languages.h"
#include "product/ProductTable.h"

namespace stp::tool {

namespace {

// A begin marker is this prefix, the table name and kBeginEnd, all on one line.
constexpr std::string_view kBegin = "<!-- stp docs ";
constexpr std::string_view kBeginEnd = " -->";
constexpr std::string_view kEnd = "<!-- end stp docs -->";

// A cell: "|" would end it early.
std::string Cell(std::string text) {
    // The search resumes two characters on, past the inserted backslash and the escaped bar, so
    // the same bar is never found again; "a|b|c" becomes "a\|b\|c".
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
        text.replace(at, 1, "\\|");
    return text;
}

std::string SettingsTable() {
    // Settings table columns are the key, what holds when product.ini omits it, and its help text.
    std::string table = "| key | when absent | what it sets |\n|---|---|---|\n";
    for (const SettingRow& row : kSettings) {
        const std::string value = ToUtf8(row.Default);
        // A required setting reads "required", an empty default reads "none", any other default is
        // shown in backticks.
        const std::string absent = row.Required ? "required" : value.empty() ? "none" : "`" + value + "`";
        table += "| `" + std::string(row.Key) + "` | " + Cell(absent) + " | " + Cell(row.Help) + " |\n";
    }
    return table;
}

// The uninstaller variant has two columns and skips rows with no UninstallMeaning; the installer
// variant adds winget's response, left empty when the row has none.
std::string ExitCodeTable(bool uninstaller) {
    std::string table =
        uninstaller ? "| code | meaning |\n|---|---|\n" : "| code | meaning | winget's response |\n|---|---|---|\n";
    for (const ExitCodeRow& row : kExitCodes) {
        if (uninstaller && !row.UninstallMeaning) continue;
        table += "| " + std::to_string(row.Code) + " | " + Cell(uninstaller ? row.UninstallMeaning : row.Meaning) +
                 (row.BothScopesOnly ? " (`Scope = both` only)" : "");
        if (!uninstaller) table += " | " + std::string(row.WingetResponse ? row.WingetResponse : "");
        table += " |\n";
    }
    return table;
}

// The keys that give a language's name, publisher and agreement: its own settings, else
// the per-language keys.
std::string LanguageKeys(const LanguageRow& language) {
    std::string keys;
    for (const LanguageSettingRow& setting : kLanguageSettings) {
        // The member pointer picks one per-language field (name, publisher or agreement) of this
        // language; when that field names a setting, its key is listed, otherwise Prefix followed
        // by the language tag.
        const std::optional<Setting> own = language.*setting.Own;
        // The first key opens with a backtick, every later one with a comma and a backtick, giving
        // one comma-separated cell.
        keys += (keys.empty() ? "`" : ", `") +
                (own ? std::string(SettingOf(*own).Key) : setting.Prefix + std::string(language.Tag)) + "`";
    }
    return keys;
}

std::string LanguagesTable() {
    std::string table =
        "| tag | language | TextMode and /LANG= | user languages (LANGID) | name, publisher, agreement "
        "|\n|---|---|---|---|---|\n";
    for (const LanguageRow& row : kLanguages) {
        std::string choices = std::string("`") + row.Tag + "`";
        // An alias is a second spelling accepted for TextMode and /LANG=, listed after the tag.
        if (row.Alias) choices += ", `" + std::string(row.Alias) + "`";
        std::string served;
        // Served is a fixed-size list padded with zeros; the first zero ends it.
        for (const std::uint16_t id : row.Served) {
            if (!id) break;
            char hex[8];
            // Four upper-case hex digits with the 0x prefix, so 1031 prints as 0x0407; eight bytes
            // hold that and the terminator.
            std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(id));
            if (!served.empty()) served += ", ";
            served += hex;
        }
        table += "| `" + std::string(row.Tag) + "` | " + Cell(row.Name) + " | " + choices + " | " + served + " | " +
                 LanguageKeys(row) + " |\n";
    }
    return table;
}

// Each marked table of Text: where its lines begin and end, and its name.
struct Marked {
    std::size_t Begin, End;
    std::string Name;
};

// Begin is the offset just after the begin marker line and End the offset where the end marker
// starts, so both marker lines stay outside the region. A begin marker whose closing part is
// missing or on a later line is skipped, as is one on the text's last line with no line break. One
// with no end marker after it throws.
std::vector<Marked> MarkedTables(std::string_view text) {
    std::vector<Marked> marked;
    for (std::size_t at = text.find(kBegin); at != std::string_view::npos; at = text.find(kBegin, at + 1)) {
        const std::size_t nameEnd = text.find(kBeginEnd, at);
        const std::size_t lineEnd = text.find('\n', at);
        if (nameEnd == std::string_view::npos || lineEnd == std::string_view::npos || nameEnd > lineEnd) continue;
        const std::size_t end = text.find(kEnd, lineEnd);
        if (end == std::string_view::npos)
            throw std::invalid_argument("a table marked at offset " + std::to_string(at) + " has no end");
        marked.push_back(
            {lineEnd + 1, end, std::string(text.substr(at + kBegin.size(), nameEnd - at - kBegin.size()))});
    }
    return marked;
}

}  // namespace

std::vector<std::string_view> DocTableNames() {
    // These names must match the branches in DocTable, or a listed name would throw there.
    return {"settings", "exit-codes", "uninstaller-exit-codes", "languages"};
}

std::string DocTable(std::string_view Name) {
    if (Name == "settings") return SettingsTable();
    if (Name == "exit-codes") return ExitCodeTable(false);
    if (Name == "uninstaller-exit-codes") return ExitCodeTable(true);
    if (Name == "languages") return LanguagesTable();
    throw std::invalid_argument("no table named '" + std::string(Name) + "'");
}

// Text before each region is copied, the region is replaced, and copying resumes at the end
// marker. Marker lines therefore survive, and text with no markers comes back unchanged.
std::string WithDocTables(std::string_view Text) {
    std::string out;
    std::size_t done = 0;
    for (const Marked& m : MarkedTables(Text)) {
        out += Text.substr(done, m.Begin - done);
        out += DocTable(m.Name);
        done = m.End;
    }
    return out + std::string(Text.substr(done));
}

// The comparison is exact: a region with extra blank lines or other line endings than the
// generated "\n" counts as stale.
std::vector<std::string> StaleDocTables(std::string_view Text) {
    std::vector<std::string> stale;
    for (const Marked& m : MarkedTables(Text))
        if (Text.substr(m.Begin, m.End - m.Begin) != DocTable(m.Name)) stale.push_back(m.Name);
    return stale;
}

}  // namespace stp::tool
