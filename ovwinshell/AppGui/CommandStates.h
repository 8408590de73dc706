#pragma once
// When each command of the main window is usable and when it is checked: one
// table for the menu and both toolbars, applied at idle. An item or button is
// changed only when its state differs from the wanted one, so the frequent
// idle pass repaints nothing for nothing.
#include <windows.h>

#include <initializer_list>

namespace AppGui {

// What the commands' states follow.
struct ShellState {
    bool cameraOpen = false;
    bool paused = false;
    bool series = false;
    bool statistics = false;
    bool saturation = false;
};

// Sets every command of the table in `menu` and in each toolbar (null ones
// and commands a bar does not have are passed over).
void ApplyCommandStates(const ShellState& state, HMENU menu, std::initializer_list<HWND> toolbars);

}  // namespace AppGui
