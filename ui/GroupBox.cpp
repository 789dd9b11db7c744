/*
 * Paints a group box: an etched frame whose top edge runs through the middle of the caption line.
 * If there is a caption, a strip of background is filled over that edge and the caption is drawn
 * on it, in grey when the box is disabled.
 */
#include "ui/GroupBox.h"

#include "ui/Reading.h"
#include "ui/Wide.h"

namespace stp {

void TGroupBox::Paint(HDC Dc) {
    const std::wstring text = ToWide(Text());
    RECT r;
    GetClientRect(Handle(), &r);
    SelectedObject font(Dc, Font().Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(Dc, &tm);
    RECT frame = r;
    // Moving the top edge down half the font height makes the line pass through the caption's
    // middle.
    frame.top += tm.tmHeight / 2;
    DrawEdge(Dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) return;
    const int inset = Scaled(8);
    const UINT reading = ReadingRightToLeft() ? DT_RTLREADING : 0u;
    RECT caption{inset, 0, r.right - inset, tm.tmHeight};
    // DT_CALCRECT only measures, shrinking caption to the text's extent from the inset.
    DrawTextW(Dc, text.c_str(), static_cast<int>(text.size()), &caption,
              DT_NOPREFIX | DT_SINGLELINE | DT_CALCRECT | reading);
    // A gap of one space either side of the caption in the frame line.
    const int gap = Scaled(2);
    RECT back{caption.left - gap, 0, caption.right + gap, tm.tmHeight};
    // The fill erases the frame line under the caption and its gap.
    FillRect(Dc, &back, BackgroundBrush());
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, ColorToRGB(Enabled() ? Font().Color() : clGrayText));
    DrawTextW(Dc, text.c_str(), static_cast<int>(text.size()), &caption, DT_NOPREFIX | DT_SINGLELINE | reading);
}

}  // namespace stp
