/*
 * Implements the panel's control helpers on plain Win32 calls: dialog items are reached through
 * the dialog's handle, toolbar buttons through TB_ messages sent to the stored toolbar, and the
 * frame slider through trackbar messages. Freeze and Thaw share the frozen_ list, so each Freeze
 * is undone only by the next Thaw, which gives the items back the states they had when frozen.
 */
#include "AppGui/VextControlPanel/PanelControls.h"

#include <commctrl.h>

#include "AppGui/AppMessages.h"
#include "AppGui/Resources/resource.h"

namespace AppGui::VextPanel {

namespace {

// The toolbar commands that act on a film; EnableFilmControls switches them together with the
// dialog items below.
constexpr UINT kFilmButtons[] = {ID_VEXT_STEP_BACK, ID_VEXT_PLAY_BACK, ID_VEXT_PLAY, ID_VEXT_STEP, ID_VEXT_SAVE};
constexpr int kFilmItems[] = {IDC_VEXT_FRAME_SLIDER, IDC_VEXT_FRAME_NUMBER, IDC_VEXT_TRIGGER_TIME, IDC_VEXT_SPEED,
                              IDC_VEXT_FIRST,        IDC_VEXT_SET_FIRST,    IDC_VEXT_LAST,         IDC_VEXT_SET_LAST};

}  // namespace

// Nothing is sent before the main window is known; SendMessageW returns only after the message was
// handled, so the caller's text buffer outlives its use.
void TellCaptureState(HWND mainWindow, Mode mode, const std::wstring& text) {
    if (mainWindow) SendMessageW(mainWindow, UWM_CAPTURE_STATE, WPARAM(mode), reinterpret_cast<LPARAM>(text.c_str()));
}

// The item is read as a signed number and ok is not looked at, so text that is not a number reads
// as 0.
int32_t PanelControls::Int(int id) const {
    BOOL ok = FALSE;
    return int32_t(GetDlgItemInt(Dialog(), id, &ok, TRUE));
}

void PanelControls::Enable(std::initializer_list<int> ids, bool enabled) const {
    for (int id : ids) EnableWindow(Item(id), enabled);
}

// Without a toolbar the call does nothing; a disabled button is set indeterminate, which greys it,
// as well as disabled.
void PanelControls::SetButton(UINT id, bool enabled) const {
    if (!toolbar_) return;
    SendMessageW(toolbar_, TB_SETSTATE, id, enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE);
    SendMessageW(toolbar_, TB_ENABLEBUTTON, id, enabled);
}

void PanelControls::SetButtons(std::initializer_list<UINT> ids, bool enabled) const {
    for (UINT id : ids) SetButton(id, enabled);
}

void PanelControls::EnableFilmControls(bool enabled) const {
    for (UINT id : kFilmButtons) SetButton(id, enabled);
    for (int id : kFilmItems) EnableWindow(Item(id), enabled);
}

// Freezing an item twice before Thaw records it as disabled the second time, and Thaw, walking the
// list in order, leaves it disabled.
void PanelControls::Freeze(std::initializer_list<int> ids) {
    for (int id : ids) {
        frozen_.emplace_back(id, IsWindowEnabled(Item(id)) != FALSE);
        EnableWindow(Item(id), FALSE);
    }
}

// The list is emptied, so a second Thaw without a Freeze changes nothing.
void PanelControls::Thaw() {
    for (const auto& [id, enabled] : frozen_) EnableWindow(Item(id), enabled);
    frozen_.clear();
}

int32_t PanelControls::SliderMinimum() const {
    return int32_t(SendMessageW(Item(IDC_VEXT_FRAME_SLIDER), TBM_GETRANGEMIN, 0, 0));
}

int32_t PanelControls::SliderMaximum() const {
    return int32_t(SendMessageW(Item(IDC_VEXT_FRAME_SLIDER), TBM_GETRANGEMAX, 0, 0));
}

int32_t PanelControls::SliderPosition() const {
    return int32_t(SendMessageW(Item(IDC_VEXT_FRAME_SLIDER), TBM_GETPOS, 0, 0));
}

// Both ends are set without a redraw; the next SetSliderPosition redraws, since it passes TRUE.
void PanelControls::SetSliderRange(int32_t minimum, int32_t maximum) const {
    HWND slider = Item(IDC_VEXT_FRAME_SLIDER);
    SendMessageW(slider, TBM_SETRANGEMIN, FALSE, minimum);
    SendMessageW(slider, TBM_SETRANGEMAX, FALSE, maximum);
}

void PanelControls::SetSliderPosition(int32_t position) const {
    SendMessageW(Item(IDC_VEXT_FRAME_SLIDER), TBM_SETPOS, TRUE, position);
}

}  // namespace AppGui::VextPanel
