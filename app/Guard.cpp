/*
 * Builds the running-program refusal: its text names the found title when the language's flag is
 * set, else the English title.
 */
#include "app/Guard.h"

#include "product/TextSets.h"

namespace stp {

RefusalMessage MakeRefusalMessage(const LanguageRow& Language, const std::u16string& RunningTitle,
                                  const std::u16string& TitleEnglish) {
    const TextValues values{Language.NamesFoundTitle ? RunningTitle : TitleEnglish, {}, {}, {}};
    return {FillText(Language.Texts->RunningProgram, values), Language.Texts->RunningProgramCaption};
}

}  // namespace stp
