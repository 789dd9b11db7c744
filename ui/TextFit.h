// Makes room for texts longer than a form's layout gave them (a translation, a long
// product name), and only where a text does not fit, so that a layout whose texts fit
// keeps every rectangle:
//   - a word-wrapped label grows in height to its text; a one-line label sized to its
//     text that runs past its parent's margin (or into a shown neighbour on the right)
//     wraps at the width left and grows in height;
//   - a check box widens up to the margin, then wraps its caption and grows in height;
//   - a shown control a growth would overlap or crowd below it moves down, with everything
//     below that in the same parent; past the parent's bottom a memo above gives up height;
//   - a button widens to its caption leftward, keeping its right edge: buttons to its left
//     in its row move left, keeping their gaps, and another control there narrows.
// Positions are a control's own, logical ones: in a mirrored window the same rules hold.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace stp {

class TControl;
class TWinContainer;

class TTextFit {
public:
    // Texts Control shows at other times (a button's other captions): it is made to fit
    // each of them too.
    void AlsoShows(const TControl& Control, std::vector<std::u16string> Texts);

    // Fits the texts of the controls below Root, as they are made so far, in their fonts
    // now. Each control it changes it remembers as it was first.
    void Fit(TWinContainer& Root);

    // After Root is drawn at another scale, with new fonts: the controls changed back to
    // their first rectangles scaled to it, then fitted again.
    void Refit(TWinContainer& Root);

private:
    struct Before {
        RECT Rect;
        int Dpi;
        bool Wraps;
    };

    void FitContainer(TWinContainer& Container);
    void WidenButtons(TWinContainer& Container);
    void GrowDownward(TWinContainer& Container);
    void KeepInside(TWinContainer& Container, int BottomRoom);
    // Grows Control's height by the text it wraps: true when it did.
    bool FitHeight(TControl& Control, int RightLimit);
    // Moves the siblings Grown now crowds, and all below them, down; Grown's bottom was
    // OldBottom.
    void PushBelow(TWinContainer& Container, const TControl& Grown, int OldBottom);
    // The right edge Control may reach in Container: the margin, a right-aligned sibling,
    // its shown neighbour on the right.
    int RightLimit(TWinContainer& Container, const TControl& Control) const;

    // Every change goes through here: the control is remembered before its first.
    void Place(TControl& Control, int Left, int Top, int Width, int Height);
    void Remember(TControl& Control);

    std::map<const TControl*, std::vector<std::u16string>> alsoShows_;
    std::map<TControl*, Before> before_;
};

}  // namespace stp
