/*
 * Keeps the panel's display controls and the shared image processor in step. Each handler reads
 * the slider, check box or combo box that changed, hands the value to the processor, and then asks
 * the renderer to redraw. Init sets every control's range and starting value and puts those same
 * values into the processor. White balance links three radio buttons, three sliders and the frame
 * view's pick mode. The balance sliders run upside down against the processor's references, so
 * each conversion goes through 0x10000 minus the value.
 */
#include "AppGui/VextControlPanel/DisplayControls.h"

#include <commctrl.h>

#include <string>

#include "AppGui/AppMessages.h"
#include "AppGui/CameraSession.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/VextControlPanel/PanelLogic.h"
#include "Render/ImageProcessor.h"
#include "Render/PrivateRenderer.h"

namespace AppGui::VextPanel {

namespace {

// Both level sliders run from kLevelMinimum to kLevelMaximum. Black starts at the bottom and white
// at the top, so the full range is shown at first.
constexpr int kLevelMinimum = 1;
constexpr int kLevelMaximum = 0xFFFF;
// Blue, green and red sliders. Init gives each the same range and a starting position of 1.
constexpr int kBalanceSliders[] = {IDC_VEXT_WB_BLUE, IDC_VEXT_WB_GREEN, IDC_VEXT_WB_RED};

Render::ImageProcessor& Processor() { return Render::ImageProcessor::Instance(); }

int Position(HWND slider) { return int(SendMessageW(slider, TBM_GETPOS, 0, 0)); }
void SetPosition(HWND slider, int position) { SendMessageW(slider, TBM_SETPOS, TRUE, position); }
void SetRange(HWND slider, int minimum, int maximum) {
    SendMessageW(slider, TBM_SETRANGEMIN, FALSE, minimum);
    SendMessageW(slider, TBM_SETRANGEMAX, TRUE, maximum);
}

}  // namespace

void DisplayControls::Init() {
    HWND black = controls_.Item(IDC_VEXT_BLACK), white = controls_.Item(IDC_VEXT_WHITE);
    SetRange(black, kLevelMinimum, kLevelMaximum);
    SetRange(white, kLevelMinimum, kLevelMaximum);
    SetPosition(black, kLevelMinimum);
    SetPosition(white, kLevelMaximum);
    // The balance sliders start at position 1. Through the 0x10000 inversion that is a reference
    // of 0xFFFF.
    for (int id : kBalanceSliders) {
        SetRange(controls_.Item(id), 1, 0xFFFF);
        SetPosition(controls_.Item(id), 1);
    }
    HWND gamma = controls_.Item(IDC_VEXT_GAMMA);
    // Gamma slider range is 1 to 25. Init places the thumb on the tick at 5 and shows "1.0" beside
    // it.
    SendMessageW(gamma, TBM_SETRANGE, FALSE, MAKELPARAM(1, 25));
    SendMessageW(gamma, TBM_SETTIC, 0, 5);
    SetPosition(gamma, 5);
    controls_.SetText(IDC_VEXT_GAMMA_TEXT, L"1.0");
    // The items are "x1" to "x8" at indices 0 to 7. GainChanged sends the selected index as the
    // gain shift, so "x4" gives SetGainShift(3).
    for (int gain = 1; gain <= 8; ++gain) {
        const std::wstring text = L"x" + std::to_wstring(gain);
        SendMessageW(controls_.Item(IDC_VEXT_GAIN), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(controls_.Item(IDC_VEXT_GAIN), CB_SETCURSEL, 0, 0);
    // White balance starts off: its choices wait for "Вкл.".
    controls_.Enable(
        {IDC_VEXT_WB_BLUE, IDC_VEXT_WB_GREEN, IDC_VEXT_WB_RED, IDC_VEXT_WB_AUTO, IDC_VEXT_WB_PIXEL, IDC_VEXT_WB_MANUAL},
        false);
    // What the controls show is what is in force, whatever an earlier panel left.
    Processor().SetLevels(kLevelMinimum, kLevelMaximum);
    Processor().SetGamma(1.0f);
    Processor().SetGainShift(0);
    Processor().SetWhiteBalanceMode(Render::WbOff);
    renderer_.RedrawWhenStill();
}

// The range ends are read back from the sliders, not taken from the constants. PushedLevels
// decides the pair from which slider moved. Both positions are then written back, so the sliders
// show exactly the levels the processor receives.
void DisplayControls::LevelsMoved(bool whiteMoved) {
    HWND black = controls_.Item(IDC_VEXT_BLACK), white = controls_.Item(IDC_VEXT_WHITE);
    const Levels levels =
        PushedLevels(Position(black), Position(white), whiteMoved, int(SendMessageW(black, TBM_GETRANGEMIN, 0, 0)),
                     int(SendMessageW(white, TBM_GETRANGEMAX, 0, 0)));
    SetPosition(black, levels.black);
    SetPosition(white, levels.white);
    Processor().SetLevels(uint16_t(levels.black), uint16_t(levels.white));
    renderer_.RedrawWhenStill();
}

// The text follows the thumb even while gamma is off. The processor gets the slider's gamma only
// when the check box is on.
void DisplayControls::GammaMoved() {
    const int position = Position(controls_.Item(IDC_VEXT_GAMMA));
    controls_.SetText(IDC_VEXT_GAMMA_TEXT, GammaText(position));
    if (controls_.Checked(IDC_VEXT_GAMMA_ON)) Processor().SetGamma(GammaForSlider(position));
    renderer_.RedrawWhenStill();
}

void DisplayControls::GammaToggled() {
    const bool on = controls_.Checked(IDC_VEXT_GAMMA_ON);
    // Off puts gamma 1.0 in force. On applies the slider's current position, so switching back on
    // restores what the slider shows.
    Processor().SetGamma(on ? GammaForSlider(Position(controls_.Item(IDC_VEXT_GAMMA))) : 1.0f);
    renderer_.RedrawWhenStill();
}

void DisplayControls::GainChanged() {
    const LRESULT selection = SendMessageW(controls_.Item(IDC_VEXT_GAIN), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL returns CB_ERR (-1) when nothing is selected. In that case the current gain
    // shift is kept.
    if (selection >= 0) Processor().SetGainShift(uint32_t(selection));
    renderer_.RedrawWhenStill();
}

// Nothing is sent when the session has no main window. wParam carries 1 for pick mode and 0 to end
// it. lParam carries the panel's dialog.
void DisplayControls::SendFrameView(bool pick) {
    if (HWND main = session_.MainWindow())
        SendMessageW(main, UWM_FRAME_VIEW, pick ? 1 : 0, reinterpret_cast<LPARAM>(controls_.Dialog()));
}

void DisplayControls::EnableBalanceSliders(bool enabled) {
    controls_.Enable({IDC_VEXT_WB_BLUE, IDC_VEXT_WB_GREEN, IDC_VEXT_WB_RED}, enabled);
}

void DisplayControls::WhiteBalanceToggled() {
    // Turning balance off also ends pick mode, disables all six balance controls and sets WbOff in
    // the processor.
    if (!controls_.Checked(IDC_VEXT_WB_ON)) {
        SendFrameView(false);
        Processor().SetWhiteBalanceMode(Render::WbOff);
        EnableBalanceSliders(false);
        controls_.Enable({IDC_VEXT_WB_AUTO, IDC_VEXT_WB_MANUAL, IDC_VEXT_WB_PIXEL}, false);
        renderer_.RedrawWhenStill();
        return;
    }
    // Turning balance on restores the mode of whichever radio is checked. If none is checked, the
    // processor's mode is left as it was.
    controls_.Enable({IDC_VEXT_WB_AUTO, IDC_VEXT_WB_MANUAL, IDC_VEXT_WB_PIXEL}, true);
    if (controls_.Checked(IDC_VEXT_WB_AUTO)) {
        Processor().SetWhiteBalanceMode(Render::WbAuto);
    } else if (controls_.Checked(IDC_VEXT_WB_MANUAL)) {
        EnableBalanceSliders(true);
        Processor().SetWhiteBalanceMode(Render::WbManual);
    } else if (controls_.Checked(IDC_VEXT_WB_PIXEL)) {
        SendFrameView(true);
        Processor().SetWhiteBalanceMode(Render::WbPixel);
    }
    renderer_.RedrawWhenStill();
}

// The three modes differ only in pick mode, slider enabling and the processor mode. Any other id
// does nothing but redraw.
void DisplayControls::WhiteBalanceMode(UINT radio) {
    switch (radio) {
        case IDC_VEXT_WB_AUTO:
            SendFrameView(false);
            EnableBalanceSliders(false);
            Processor().SetWhiteBalanceMode(Render::WbAuto);
            break;
        case IDC_VEXT_WB_PIXEL:
            SendFrameView(true);
            EnableBalanceSliders(false);
            Processor().SetWhiteBalanceMode(Render::WbPixel);
            break;
        case IDC_VEXT_WB_MANUAL: {
            SendFrameView(false);
            EnableBalanceSliders(true);
            uint16_t blue = 0, green = 0, red = 0;
            Processor().GetBalanceReferences(&blue, &green, &red);
            // The processor's current references are shown on the sliders, so manual mode starts
            // from them. For example, a reference of 0x4000 puts the thumb at 0xC000.
            SetPosition(controls_.Item(IDC_VEXT_WB_BLUE), 0x10000 - blue);
            SetPosition(controls_.Item(IDC_VEXT_WB_GREEN), 0x10000 - green);
            SetPosition(controls_.Item(IDC_VEXT_WB_RED), 0x10000 - red);
            Processor().SetWhiteBalanceMode(Render::WbManual);
            break;
        }
        default:
            break;
    }
    renderer_.RedrawWhenStill();
}

void DisplayControls::BalanceSlidersMoved() {
    // Each position is turned back into a reference by the same inversion. For example, position 1
    // gives 0xFFFF and position 0xFFFF gives 1.
    Processor().SetManualBalance(uint16_t(0x10000 - Position(controls_.Item(IDC_VEXT_WB_BLUE))),
                                 uint16_t(0x10000 - Position(controls_.Item(IDC_VEXT_WB_GREEN))),
                                 uint16_t(0x10000 - Position(controls_.Item(IDC_VEXT_WB_RED))));
    renderer_.RedrawWhenStill();
}

}  // namespace AppGui::VextPanel
