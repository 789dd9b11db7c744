// Which way the program's windows read. A right-to-left language mirrors every window
// made after it is set (the process's default layout) and reads message boxes from the
// right; pictures drawn by the components are not mirrored (ui/Image).
#pragma once

#include <windows.h>

#include <string>

namespace stp {

void SetReadingRightToLeft(bool RightToLeft);
bool ReadingRightToLeft();

// MessageBoxW with the reading order's flags added.
int ShowMessageBoxW(HWND Owner, const std::u16string& Text, const std::u16string& Caption, UINT Flags);

}  // namespace stp
