/*
 * Holds what all option holders share: the child controls each holder creates on the pane, their
 * lookup, enabling and destruction, the acquisition lock around camera writes, and the change
 * message to the pane. A control enters controls_ only through AddControl. So OwnsControl,
 * Control, Enable and DestroyControls see exactly the controls created that way.
 */
#include "OptionHolder.h"

#include <algorithm>

#include "AppGui/AppMessages.h"
#include "Common/AnsiText.h"

namespace AppGui::Options {

bool option_holder::OwnsControl(HWND control) const {
    return control && std::find(controls_.begin(), controls_.end(), control) != controls_.end();
}

HWND option_holder::MainControl() const { return controls_.empty() ? nullptr : controls_.front(); }

void option_holder::DestroyControls() {
    for (HWND control : controls_)
        if (IsWindow(control)) DestroyWindow(control);
    controls_.clear();
}

void option_holder::Enable(bool on) {
    enabled_ = on;
    for (HWND control : controls_) EnableWindow(control, on);
}

HWND option_holder::Control(int id) const {
    // The first control with the id wins; controls created with id -1 are not meant to be found
    // this way.
    for (HWND control : controls_)
        if (GetDlgCtrlID(control) == id) return control;
    return nullptr;
}

HWND option_holder::AddControl(const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y, int width,
                               int height, int id, DWORD exStyle) {
    HWND control =
        CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, pane_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (control) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        controls_.push_back(control);
    }
    return control;
}

void option_holder::PostChanged(uint32_t id) const { PostMessageW(pane_, UWM_OPTION_CHANGED, 0, LPARAM(id)); }

// Without a system there is nothing to lock, so camera writes go ahead, and UnlockCamera then does
// nothing.
bool option_holder::LockCamera() const { return !system_ || system_->LockAcquisition(); }

void option_holder::UnlockCamera() const {
    if (system_) system_->UnlockAcquisition();
}

std::wstring Decimal(int64_t value) { return std::to_wstring(value); }

std::wstring DisplayName(OvTypeLib::IOvOption* option, const wchar_t* fallback) {
    const char* name = option ? option->GetName(1) : nullptr;
    std::wstring text = name && *name ? AnsiToWide(name) : std::wstring(fallback);
    // An option named "Gain" with index 2 becomes "Gain (2)".
    if (option && option->GetIndex() != 0) text += L" (" + std::to_wstring(option->GetIndex()) + L")";
    return text;
}

}  // namespace AppGui::Options
