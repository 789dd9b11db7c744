/*
 * Builds the uninstaller's texts in one language, each text of that language's uninstaller table
 * filled with the display name D.
 */
#include "uninst/UninstTexts.h"

#include "product/Languages.h"

namespace stp {

UninstTexts MakeUninstTexts(const LanguageRow& Language, const std::u16string& D) {
    const auto text = [&](UninstText id) {
        // The text's id indexes the table; D fills the first value and the other three are left
        // empty.
        return FillText(Language.Texts->Uninst[static_cast<std::size_t>(id)], TextValues{D, {}, {}, {}});
    };
    // Aggregate initialisation goes by position, so this order must follow the order of
    // UninstTexts' fields.
    return {text(UninstText::Caption),     text(UninstText::Confirm),
            text(UninstText::Running),     text(UninstText::NotInstalledHere),
            text(UninstText::Done),        text(UninstText::DoneAtRestart),
            text(UninstText::AnotherRuns), text(UninstText::Incomplete),
            text(UninstText::InUse),       text(UninstText::Kept)};
}

}  // namespace stp
