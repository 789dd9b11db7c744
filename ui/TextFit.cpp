#include "ui/TextFit.h"

#include <algorithm>
#include <climits>

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Container.h"
#include "ui/Handles.h"
#include "ui/Label.h"
#include "ui/Memo.h"
#include "ui/Wide.h"

namespace stp {

namespace {

// Lengths at 96 DPI.
constexpr int kMargin = 8;           // from the parent's right edge, where its controls give none
constexpr int kGap = 6;              // at most kept between a grown control and the one below
constexpr int kButtonFrame = 6;      // a button's frame and bevel, both sides
constexpr int kButtonPadding = 16;   // around a widened button's caption, both sides
constexpr int kCheckGlyph = 13 + 4;  // a check box's box and the space after it
constexpr int kCheckPadding = 4;     // above and below a wrapped caption, together
constexpr int kMemoLeast = 60;       // the height a memo keeps when it gives room

int Right(const TControl& c) { return c.Left() + c.Width(); }
int Bottom(const TControl& c) { return c.Top() + c.Height(); }
bool Aligned(const TControl& c) { return c.Align() != TAlign::alNone; }
bool SideBySide(const TControl& a, const TControl& b) { return a.Top() < Bottom(b) && b.Top() < Bottom(a); }
bool OneAboveOther(const TControl& a, const TControl& b) { return a.Left() < Right(b) && b.Left() < Right(a); }

// The extent of Text in Control's font: on one line, or wrapped at Width.
SIZE TextSize(const TControl& control, const std::u16string& text, UINT flags, int width) {
    // A memory device context measures as the screen does (see TLabel).
    static const MemoryDc measure(CreateCompatibleDC(nullptr));
    SelectedObject font(measure.get(), control.Font().Handle());
    const std::wstring wide = ToWide(text);
    RECT r{0, 0, std::max(width, 1), 0};
    DrawTextW(measure.get(), wide.c_str(), static_cast<int>(wide.size()), &r, flags | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

RECT ClientRect(const TWinContainer& container) {
    RECT r{};
    GetClientRect(container.Handle(), &r);
    return r;
}

// The container's children that are placed by their own positions, not by alignment.
std::vector<TControl*> Placed(const TWinContainer& container) {
    std::vector<TControl*> placed;
    for (TControl* c : container.Controls())
        if (!Aligned(*c)) placed.push_back(c);
    return placed;
}

// The margin the layout keeps on the right: the narrowest its controls leave (labels
// sized to their texts aside), else kMargin.
int RightMargin(const TWinContainer& container, int clientWidth) {
    int margin = INT_MAX;
    for (const TControl* c : Placed(container)) {
        const auto* label = dynamic_cast<const TLabel*>(c);
        if (c->Width() <= 0 || (label && label->AutoSize())) continue;
        const int gap = clientWidth - Right(*c);
        if (gap >= 0) margin = std::min(margin, gap);
    }
    return margin == INT_MAX ? container.Scaled(kMargin) : margin;
}

bool Wraps(const TControl& c) {
    if (const auto* label = dynamic_cast<const TLabel*>(&c)) return label->WordWrap();
    if (const auto* box = dynamic_cast<const TCheckBox*>(&c)) return box->WordWrap();
    return false;
}

}  // namespace

void TTextFit::AlsoShows(const TControl& Control, std::vector<std::u16string> Texts) {
    alsoShows_[&Control] = std::move(Texts);
}

void TTextFit::Fit(TWinContainer& Root) { FitContainer(Root); }

void TTextFit::Refit(TWinContainer& Root) {
    for (auto& [control, before] : before_) {
        // Each length scaled on its own, as a control's are when it changes scale.
        const int dpi = control->PixelsPerInch();
        const auto scaled = [&](LONG v) { return MulDiv(v, dpi, before.Dpi); };
        const int left = scaled(before.Rect.left);
        const int top = scaled(before.Rect.top);
        if (auto* box = dynamic_cast<TCheckBox*>(control)) box->SetWordWrap(before.Wraps);
        auto* label = dynamic_cast<TLabel*>(control);
        if (label && label->WordWrap() != before.Wraps) label->SetWordWrap(before.Wraps);
        // A label sized to its text has just measured it in the new font: only its place.
        if (label && label->AutoSize())
            control->SetBounds(left, top, control->Width(), control->Height());
        else
            control->SetBounds(left, top, scaled(before.Rect.right - before.Rect.left),
                               scaled(before.Rect.bottom - before.Rect.top));
    }
    Fit(Root);
}

void TTextFit::FitContainer(TWinContainer& Container) {
    int lowest = 0;
    for (const TControl* c : Placed(Container)) lowest = std::max(lowest, Bottom(*c));
    const int bottomRoom = ClientRect(Container).bottom - lowest;
    WidenButtons(Container);
    GrowDownward(Container);
    KeepInside(Container, bottomRoom);
    for (TControl* c : Container.Controls())
        if (auto* inner = dynamic_cast<TWinContainer*>(c)) FitContainer(*inner);
}

void TTextFit::WidenButtons(TWinContainer& Container) {
    std::vector<TControl*> buttons;
    for (TControl* c : Placed(Container))
        if (dynamic_cast<TButton*>(c)) buttons.push_back(c);
    // From the right: a button that widens moves those left of it first.
    std::sort(buttons.begin(), buttons.end(),
              [](const TControl* a, const TControl* b) { return Right(*a) > Right(*b); });
    for (TControl* button : buttons) {
        std::vector<std::u16string> texts{button->Text()};
        if (const auto it = alsoShows_.find(button); it != alsoShows_.end())
            texts.insert(texts.end(), it->second.begin(), it->second.end());
        int need = 0;
        for (const std::u16string& text : texts)
            if (!text.empty()) need = std::max(need, static_cast<int>(TextSize(*button, text, DT_SINGLELINE, 0).cx));
        if (need <= button->Width() - Container.Scaled(kButtonFrame)) continue;
        const int oldLeft = button->Left();
        const int width = need + Container.Scaled(kButtonPadding);
        Place(*button, Right(*button) - width, button->Top(), width, button->Height());

        // Its row to its left, nearest first: buttons move, keeping their gaps; anything
        // else gives up width and ends the move.
        std::vector<TControl*> row;
        for (TControl* c : Placed(Container))
            if (c != button && SideBySide(*c, *button) && c->Left() < oldLeft) row.push_back(c);
        std::sort(row.begin(), row.end(), [](const TControl* a, const TControl* b) { return Right(*a) > Right(*b); });
        int boundary = button->Left();
        int previousLeft = oldLeft;
        for (TControl* c : row) {
            const int right = boundary - std::max(0, previousLeft - Right(*c));
            if (Right(*c) <= right) break;
            previousLeft = c->Left();
            if (!dynamic_cast<TButton*>(c)) {
                Place(*c, c->Left(), c->Top(), std::max(0, right - c->Left()), c->Height());
                break;
            }
            Place(*c, c->Left() - (Right(*c) - right), c->Top(), c->Width(), c->Height());
            boundary = c->Left();
        }
    }
}

void TTextFit::GrowDownward(TWinContainer& Container) {
    std::vector<TControl*> order = Placed(Container);
    std::sort(order.begin(), order.end(), [](const TControl* a, const TControl* b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    for (TControl* c : order) {
        const int oldBottom = Bottom(*c);
        if (FitHeight(*c, RightLimit(Container, *c))) PushBelow(Container, *c, oldBottom);
    }
}

bool TTextFit::FitHeight(TControl& Control, int RightLimit) {
    const std::u16string text = Control.Text();
    if (text.empty()) return false;
    const int room = std::max(RightLimit - Control.Left(), 0);
    if (auto* label = dynamic_cast<TLabel*>(&Control)) {
        if (!label->WordWrap()) {
            // One line sized to its text: wrapped at the width left when it runs past it.
            if (!label->AutoSize() || Right(*label) <= RightLimit) return false;
            const int oldHeight = label->Height();
            Place(*label, label->Left(), label->Top(), room, label->Height());
            label->SetWordWrap(true);
            return label->Height() > oldHeight;
        }
        SIZE need = TextSize(*label, text, label->DrawFlags(), label->Width());
        int width = label->Width();
        // A word longer than the line: as wide as there is room for.
        if (need.cx > width && room > width) {
            width = std::min(room, static_cast<int>(need.cx));
            need = TextSize(*label, text, label->DrawFlags(), width);
        }
        if (need.cy <= label->Height() && width == label->Width()) return false;
        const bool grows = need.cy > label->Height();
        Place(*label, label->Left(), label->Top(), width, std::max(label->Height(), static_cast<int>(need.cy)));
        return grows;
    }
    if (auto* box = dynamic_cast<TCheckBox*>(&Control)) {
        const int glyph = box->Scaled(kCheckGlyph);
        const int need = TextSize(*box, text, DT_SINGLELINE, 0).cx;
        int width = box->Width();
        if (need > width - glyph) width = std::max(width, std::min(room, need + glyph));
        if (need <= width - glyph && !box->WordWrap()) {
            if (width != box->Width()) Place(*box, box->Left(), box->Top(), width, box->Height());
            return false;
        }
        // Still too narrow: on as many lines as it takes.
        Remember(*box);
        box->SetWordWrap(true);
        const int height = TextSize(*box, text, DT_WORDBREAK, width - glyph).cy + box->Scaled(kCheckPadding);
        const bool grows = height > box->Height();
        if (grows || width != box->Width())
            Place(*box, box->Left(), box->Top(), width, std::max(box->Height(), height));
        return grows;
    }
    return false;
}

void TTextFit::PushBelow(TWinContainer& Container, const TControl& Grown, int OldBottom) {
    const int newBottom = Bottom(Grown);
    const int gap = Container.Scaled(kGap);
    int shift = 0;
    for (const TControl* c : Placed(Container))
        if (c != &Grown && c->Visible() && c->Top() >= OldBottom && OneAboveOther(*c, Grown))
            shift = std::max(shift, newBottom + std::min(c->Top() - OldBottom, gap) - c->Top());
    if (shift <= 0) return;
    for (TControl* c : Placed(Container))
        if (c != &Grown && c->Top() >= OldBottom) Place(*c, c->Left(), c->Top() + shift, c->Width(), c->Height());
}

void TTextFit::KeepInside(TWinContainer& Container, int BottomRoom) {
    const int height = ClientRect(Container).bottom;
    const int allowed = height - std::clamp(BottomRoom, 0, Container.Scaled(kGap));
    int lowest = 0;
    for (const TControl* c : Placed(Container)) lowest = std::max(lowest, Bottom(*c));
    if (lowest <= allowed) return;
    // A memo scrolls: the tallest gives up what it can, and what is below it moves up.
    TControl* memo = nullptr;
    for (TControl* c : Placed(Container))
        if (dynamic_cast<TMemo*>(c) && (!memo || c->Height() > memo->Height())) memo = c;
    if (!memo) return;
    const int give = std::min(lowest - allowed, memo->Height() - Container.Scaled(kMemoLeast));
    if (give <= 0) return;
    const int oldBottom = Bottom(*memo);
    Place(*memo, memo->Left(), memo->Top(), memo->Width(), memo->Height() - give);
    for (TControl* c : Placed(Container))
        if (c != memo && c->Top() >= oldBottom) Place(*c, c->Left(), c->Top() - give, c->Width(), c->Height());
}

int TTextFit::RightLimit(TWinContainer& Container, const TControl& Control) const {
    const int width = ClientRect(Container).right;
    const int margin = RightMargin(Container, width);
    int limit = width - margin;
    for (const TControl* c : Container.Controls()) {
        if (c == &Control) continue;
        if (c->Align() == TAlign::alRight)
            limit = std::min(limit, c->Left() - margin);
        else if (!Aligned(*c) && c->Visible() && SideBySide(*c, Control) && c->Left() > Control.Left())
            limit = std::min(limit, c->Left() - Container.Scaled(kGap));
    }
    return limit;
}

void TTextFit::Place(TControl& Control, int Left, int Top, int Width, int Height) {
    Remember(Control);
    Control.SetBounds(Left, Top, Width, Height);
}

void TTextFit::Remember(TControl& Control) {
    if (before_.contains(&Control)) return;
    before_[&Control] = {
        {Control.Left(), Control.Top(), Right(Control), Bottom(Control)}, Control.PixelsPerInch(), Wraps(Control)};
}

}  // namespace stp
