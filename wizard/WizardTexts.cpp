#include "wizard/WizardTexts.h"

#include <span>

#include "product/Languages.h"

namespace stp {

namespace {

// Language's texts as the wizard keeps them.
WizardTexts WizardTextsFor(const LanguageRow& Language, const TextValues& values) {
    // Texts is dereferenced without a check, so every language row must carry a text set.
    const LanguageTexts& texts = *Language.Texts;
    const auto text = [&](WizardText id) { return FillText(texts.Wizard[static_cast<std::size_t>(id)], values); };
    WizardTexts t;
    // One loop fills all captions through these member pointers, so a field added to WizardTexts
    // stays empty unless it also gets an entry here.
    const std::pair<std::u16string WizardTexts::*, WizardText> fields[] = {
        {&WizardTexts::Caption, WizardText::Caption},
        {&WizardTexts::CaptionBack, WizardText::CaptionBack},
        {&WizardTexts::CaptionNext, WizardText::CaptionNext},
        {&WizardTexts::CaptionCancel, WizardText::CaptionCancel},
        {&WizardTexts::CaptionAgree, WizardText::CaptionAgree},
        {&WizardTexts::CaptionInstall, WizardText::CaptionInstall},
        {&WizardTexts::CaptionFinish, WizardText::CaptionFinish},
        {&WizardTexts::MsgFolderFailed, WizardText::MsgFolderFailed},
        {&WizardTexts::MsgExtractFailed, WizardText::MsgExtractFailed},
        {&WizardTexts::BrowseTitle, WizardText::BrowseTitle},
        {&WizardTexts::FreeSizePrefix, WizardText::FreeSizePrefix},
    };
    for (const auto& [field, id] : fields) t.*field = text(id);
    // A null template leaves the component out, so it keeps the layout's text.
    for (std::size_t i = 0; i < kComponentCount; ++i)
        if (const char16_t* template_ = texts.Components[i])
            t.Components.push_back({kComponentNames[i], FillText(template_, values)});
    return t;
}

}  // namespace

std::vector<std::u16string> BuiltInAgreement(const LanguageRow& Language, const std::u16string& D, bool IsFreeware,
                                             const std::u16string& Copyright) {
    // Without an agreement of its own, the language takes English's whole text set for it.
    const LanguageTexts& texts = Language.Texts->Agreement ? *Language.Texts : *English().Texts;
    const TextValues values{D, {}, {}, Copyright};
    std::vector<std::u16string> lines;
    for (const AgreementLine& line : std::span(texts.Agreement, texts.AgreementSize))
        if (line.For == AgreementLineFor::All || (line.For == AgreementLineFor::Freeware) == IsFreeware)
            lines.push_back(FillText(line.Text, values));
    return lines;
}

WizardTexts WizardTextsIn(const LanguageRow& Language, const std::u16string& D, const std::u16string& V,
                          const std::u16string& NeedSize) {
    return WizardTextsFor(Language, {D, V, NeedSize, {}});
}

WizardTexts ChineseWizardTexts(const std::u16string& D, const std::u16string& V, const std::u16string& NeedSize) {
    return WizardTextsFor(SimplifiedChinese(), {D, V, NeedSize, {}});
}

WizardTexts EnglishWizardTexts(const std::u16string& D, const std::u16string& V, const std::u16string& NeedSize) {
    return WizardTextsFor(English(), {D, V, NeedSize, {}});
}

std::vector<std::u16string> AgreementLines(const std::u16string& Text) {
    std::vector<std::u16string> lines;
    // For "a\r\nb\n" this gives "a" then "b": after the last break start equals the size, so no
    // empty line follows. For "a\n\nb" the empty middle line is kept, and empty text gives no
    // lines.
    for (std::size_t start = 0; start < Text.size();) {
        std::size_t end = Text.find(u'\n', start);
        if (end == std::u16string::npos) end = Text.size();
        std::u16string line = Text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::u16string> ChineseAgreement(const std::u16string& D, bool IsFreeware,
                                             const std::u16string& Copyright) {
    return BuiltInAgreement(SimplifiedChinese(), D, IsFreeware, Copyright);
}

std::vector<std::u16string> EnglishAgreement(const std::u16string& D, bool IsFreeware,
                                             const std::u16string& Copyright) {
    return BuiltInAgreement(English(), D, IsFreeware, Copyright);
}

}  // namespace stp
