// The product's settings as the running installer or uninstaller carries them in its
// string table (product/ProductTable.h names the entries).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "product/Languages.h"
#include "product/ProductTable.h"

namespace stp {

// The setting's string-table entry in the resource module; empty when missing.
std::u16string ProductString(Setting Id);

// The setting's value: its entry, or the table's default when the entry is missing or
// empty (a product that does not give an extension setting).
std::u16string ProductValue(Setting Id);

// The languages the installer carries (its Languages value; without it, Chinese and English).
std::vector<const LanguageRow*> CarriedLanguages();

// The product's name, publisher and agreement text in Language: its own setting, or the
// product's per-language one, else English's (the agreement: empty when the product
// gives none, for the built-in one).
std::u16string ProductDisplayName(const LanguageRow& Language);
std::u16string ProductPublisher(const LanguageRow& Language);
std::u16string ProductAgreement(const LanguageRow& Language);

// Whom the product installs for (its Scope; machine without it).
InstallScope ProductInstallScope();

// A yes/no setting's value.
bool ProductFlag(Setting Id);

// The language TextMode selects among the carried ones: "2" English, "auto" the one that
// serves the user's display language (Chinese wherever the user's is, without Languages),
// a tag that language, and otherwise Chinese (the first carried).
const LanguageRow& ConfiguredLanguage();
// The same with Choice (a tag) in place of TextMode's value, when it names a carried one.
const LanguageRow& ConfiguredLanguage(std::u16string_view Choice);

// The text of a file-valued setting (an agreement) the installer carries, as UTF-16;
// empty when the product gives none.
std::u16string ProductFileText(Setting Id);

}  // namespace stp
