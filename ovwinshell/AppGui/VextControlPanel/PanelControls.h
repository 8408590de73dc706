#pragma once
// The recording panel's controls as its parts use them (the dialog's items
// and the toolbar's buttons), and the state the parts share: the panel's mode
// and whether playback is paused.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "AppGui/Framework/Dialog.h"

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
    explicit PanelControls(const DialogBase& dialog) : dialog_(dialog) {}
    // The toolbar once it exists (null again when it is gone).
    void SetToolbar(HWND toolbar) { toolbar_ = toolbar; }
    HWND Dialog() const { return dialog_.Handle(); }
    HWND Toolbar() const { return toolbar_; }
    HWND Item(int id) const { return dialog_.Item(id); }

    std::wstring Text(int id) const { return dialog_.ItemText(id); }
    void SetText(int id, const std::wstring& text) const { dialog_.SetItemText(id, text); }
    int32_t Int(int id) const;
    void SetInt(int id, int32_t value) const { SetDlgItemInt(Dialog(), id, UINT(value), TRUE); }
    bool Checked(int id) const { return IsDlgButtonChecked(Dialog(), id) == BST_CHECKED; }
    void Show(int id, bool shown) const { ShowWindow(Item(id), shown ? SW_SHOW : SW_HIDE); }
    void Enable(std::initializer_list<int> ids, bool enabled) const;
    void SetButtons(std::initializer_list<UINT> ids, bool enabled) const;
    // The playback buttons and controls that exist only with a film.
    void EnableFilmControls(bool enabled) const;
    // Disables the items, remembering which were enabled; Thaw gives each its state back.
    void Freeze(std::initializer_list<int> ids);
    void Thaw();

    // The frame slider: its range and position.
    int32_t SliderMinimum() const;
    int32_t SliderMaximum() const;
    int32_t SliderPosition() const;
    void SetSliderRange(int32_t minimum, int32_t maximum) const;
    void SetSliderPosition(int32_t position) const;

private:
    void SetButton(UINT id, bool enabled) const;

    const DialogBase& dialog_;
    HWND toolbar_ = nullptr;
    std::vector<std::pair<int, bool>> frozen_;
};

}  // namespace AppGui::VextPanel
