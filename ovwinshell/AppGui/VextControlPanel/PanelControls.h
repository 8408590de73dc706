#pragma once
// The recording panel's controls as its parts use them (the dialog's items
// and the toolbar's buttons), and the state the parts share: the panel's mode
// and whether playback is paused.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace AppGui::VextPanel {

enum Mode { ModeSetup = 0, ModeRecording = 1, ModePlayback = 2, ModeSaving = 3 };

struct PanelState {
    Mode mode = ModeSetup;
    bool paused = true;
};

// Tells the main window the panel's mode and its status-bar text (the
// options pane is usable in setup only).
void TellCaptureState(HWND mainWindow, Mode mode, const std::wstring& text);

class PanelControls {
public:
    void Attach(HWND dialog, HWND toolbar) {
        dialog_ = dialog;
        toolbar_ = toolbar;
    }
    HWND Dialog() const { return dialog_; }
    HWND Toolbar() const { return toolbar_; }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }

    std::wstring Text(int id) const;
    void SetText(int id, const std::wstring& text) const { SetDlgItemTextW(dialog_, id, text.c_str()); }
    int32_t Int(int id) const;
    void SetInt(int id, int32_t value) const { SetDlgItemInt(dialog_, id, UINT(value), TRUE); }
    bool Checked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
    void Show(int id, bool shown) const { ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE); }
    void Enable(std::initializer_list<int> ids, bool enabled) const;
    void SetButtons(std::initializer_list<UINT> ids, bool enabled) const;
    // The playback buttons and controls that exist only with a film.
    void EnableFilmControls(bool enabled) const;

    // The frame slider: its range and position.
    int32_t SliderMinimum() const;
    int32_t SliderMaximum() const;
    int32_t SliderPosition() const;
    void SetSliderRange(int32_t minimum, int32_t maximum) const;
    void SetSliderPosition(int32_t position) const;

private:
    void SetButton(UINT id, bool enabled) const;

    HWND dialog_ = nullptr;
    HWND toolbar_ = nullptr;
};

}  // namespace AppGui::VextPanel
