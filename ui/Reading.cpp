/*
 * Keeps the process's reading direction in one flag that ShowMessageBoxW checks on each call.
 */
#include "ui/Reading.h"

#include "ui/Wide.h"

namespace stp {

namespace {

bool rightToLeft = false;

}  // namespace

void SetReadingRightToLeft(bool RightToLeft) {
    rightToLeft = RightToLeft;
    SetProcessDefaultLayout(RightToLeft ? LAYOUT_RTL : 0);
}

bool ReadingRightToLeft() { return rightToLeft; }

int ShowMessageBoxW(HWND Owner, const std::u16string& Text, const std::u16string& Caption, UINT Flags) {
    // When the flag is set, the box reads right-to-left and right-aligned, and the caller's other
    // flags are kept.
    if (rightToLeft) Flags |= MB_RTLREADING | MB_RIGHT;
    return MessageBoxW(Owner, ToWide(Text).c_str(), ToWide(Caption).c_str(), Flags);
}

}  // namespace stp
