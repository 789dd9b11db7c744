// Static text drawn in the parent's colour: word-wrapped or one line per line feed,
// optionally centred vertically; with AutoSize it takes the size of its text.
#pragma once

#include "ui/Control.h"

namespace stp {

class TLabel : public TControl {
public:
    TLabel(TWinContainer* Parent, const ComponentLayout& Layout);

    bool WordWrap() const noexcept { return wordWrap_; }
    bool AutoSize() const noexcept { return autoSize_; }
    // Wrapped at its width from now on (a one-line text grown too long for its place);
    // sized to its text again when it sizes itself.
    void SetWordWrap(bool WordWrap) {
        wordWrap_ = WordWrap;
        AdjustSize();
        Invalidate();
    }
    // How the text is drawn, for measuring it as it shows.
    UINT DrawFlags() const;

protected:
    std::wstring WindowClassName() const override { return OwnClass(L"TLabel"); }
    void HandleCreated() override { AdjustSize(); }
    void FontChanged() override;
    void TextChanged() override { AdjustSize(); }
    void Paint(HDC Dc) override;

private:
    void AdjustSize();

    bool wordWrap_;
    bool autoSize_;
    bool centerVertical_;
};

}  // namespace stp
