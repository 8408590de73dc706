/*
 * Routes the panel's dialog messages to its parts: toolbar commands and control notifications go
 * through OnCommand, slider moves through OnScroll, and the renderer's and exporter's posted
 * messages (frame index, sequence end, graph events, trace progress) through ProcessMessage. Each
 * handler chooses the part by the shared PanelState mode. All parts share one PanelControls and
 * one PanelState. Each part is constructed after the parts it is handed, as the member order in
 * the header requires. Most commands and slider moves end with activity_.Follow(), so the trace
 * strip keeps up with the frame and fragment.
 */
#include "VextCommandBar.h"

#include <commctrl.h>

#include <iterator>

#include "AppGui/AppMessages.h"
#include "AppGui/Framework/MyMessageLoop.h"
#include "AppGui/Framework/WindowClass.h"
#include "AppGui/Resources/resource.h"
#include "Render/PrivateRenderer.h"

namespace AppGui {

namespace {

// Each button's first field is its image index in IDB_VEXT_TOOLBAR (0 to 7, in order); the
// separator has no image and splits the playback buttons from Save.
const TBBUTTON kButtons[] = {
    {0, ID_VEXT_SETUP, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {1, ID_VEXT_RECORD, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {2, ID_VEXT_STOP, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {3, ID_VEXT_STEP_BACK, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {4, ID_VEXT_PLAY_BACK, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {5, ID_VEXT_PLAY, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {6, ID_VEXT_STEP, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {0, 0, 0, BTNS_SEP, {}, 0, 0},
    {7, ID_VEXT_SAVE, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
};

}  // namespace

// The initializers follow the header's member order. Reordering those members would hand a part a
// reference to a part not yet constructed.
VextCommandBar::VextCommandBar(CameraSession& session, Render::PrivateRenderer& renderer)
    : ModelessDialog(IDD_VEXT_PANEL),
      session_(session),
      renderer_(renderer),
      controls_(*this),
      playback_(controls_, state_, renderer),
      background_(controls_, state_, session, renderer),
      activity_(controls_, session, renderer, playback_),
      modes_(controls_, state_, session, renderer, playback_, background_, activity_),
      display_(controls_, session, renderer),
      exporter_(controls_, state_, session, playback_) {
    // Paired with the removal in the destructor, so the session never calls a destroyed panel.
    session_.AddOptionListener(*this);
}

VextCommandBar::~VextCommandBar() {
    session_.RemoveOptionListener(*this);
    if (Handle()) Destroy();
}

HWND VextCommandBar::Create(HWND parent) { return ModelessDialog::Create(parent, &Glob::CMyMessageLoop::Instance()); }

// The options are looked up before any part's Init, and the Stop button starts disabled because no
// mode can be stopped yet.
bool VextCommandBar::OnInitDialog(HWND) {
    controls_.SetToolbar(CreateToolbar());
    modes_.LookUpOptions();
    controls_.Show(IDC_VEXT_STATUS, true);
    controls_.SetButtons({ID_VEXT_STOP}, false);
    // The frame slider too: it means nothing before a film exists.
    controls_.EnableFilmControls(false);
    playback_.Init();
    exporter_.Init();
    display_.Init();
    activity_.Init();

    RECT client{};
    GetClientRect(Handle(), &client);
    // The dialog is sized once here with its client width, so the frame slider is stretched before
    // the first WM_SIZE.
    OnSize(client.right);
    // Posted, not called: setup is entered from the message loop after the dialog has finished
    // initializing.
    PostMessageW(Handle(), WM_COMMAND, ID_VEXT_SETUP, 0);
    return true;
}

HWND VextCommandBar::CreateToolbar() {
    // The toolbar takes the place of an invisible placeholder control from the dialog template.
    HWND place = Item(IDC_VEXT_TOOLBAR_PLACE);
    HWND toolbar = CreateToolbarEx(
        Handle(),
        WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
        IDB_VEXT_TOOLBAR, VEXT_TOOLBAR_IMAGES, ModuleInstance(), IDB_VEXT_TOOLBAR, kButtons, int(std::size(kButtons)),
        16, 16, 16, 16, sizeof(TBBUTTON));
    if (toolbar && place) {
        RECT rect{};
        GetWindowRect(place, &rect);
        // Converts the placeholder's screen rectangle (its two corner points) into the dialog's
        // client coordinates for MoveWindow.
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
        MoveWindow(toolbar, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
    // The placeholder is hidden even when the toolbar could not be created; the result may then be
    // null.
    if (place) ShowWindow(place, SW_HIDE);
    return toolbar;
}

bool VextCommandBar::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        // For a slider, lParam is its window and the low word of wParam is the scroll code.
        case WM_HSCROLL:
            OnScroll(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
            result = 0;
            return true;
        case WM_SIZE:
            OnSize(LOWORD(lParam));
            result = 0;
            return true;
        case WM_PAINT:
            OnPaint();
            result = 0;
            return true;
        case WM_DESTROY:
            // The pointer is cleared too, so a later OnPaint or Toolbar() finds no window instead
            // of a destroyed one.
            if (controls_.Toolbar()) DestroyWindow(controls_.Toolbar());
            controls_.SetToolbar(nullptr);
            result = 0;
            return true;
        // Every notification is claimed and answered 0; only the tooltip request fills anything
        // in.
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->code == TTN_GETDISPINFOW) {
                // A toolbar button's tooltip is the string with its command id.
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                info->hinst = ModuleInstance();
                // idFrom is the button's command id, so each ID_VEXT_* needs a string resource
                // with the same id.
                info->lpszText = MAKEINTRESOURCEW(header->idFrom);
            }
            result = 0;
            return true;
        }
        case UWM_FRAME_INDEX:
            FrameIndex(int32_t(lParam));
            result = 0;
            return true;
        case UWM_SEQUENCE_END:
            SequenceEnd(wParam, lParam);
            result = 0;
            return true;
        case UWM_GRAPH_EVENT:
            // After the exporter has handled the graph's events, the trace resumes if the mode is
            // back to playback.
            exporter_.GraphEvents(lParam);
            ResumeAfterExport();
            result = 0;
            return true;
        case UWM_TRACE_PROGRESS:
            activity_.Progress();
            result = 0;
            return true;
        default:
            return ModelessDialog::ProcessMessage(message, wParam, lParam, result);
    }
}

void VextCommandBar::OnCommand(UINT id, UINT notifyCode, HWND) {
    switch (id) {
        case ID_VEXT_SETUP:
            modes_.EnterSetup();
            break;
        case ID_VEXT_RECORD:
            modes_.EnterRecording();
            break;
        case ID_VEXT_STOP:
            Stop();
            // Stopping an export can return the panel to playback, and the trace then measures
            // again.
            ResumeAfterExport();
            break;
        case ID_VEXT_SAVE:
            // The export reads the transfer on its own thread: the trace waits for it.
            activity_.Hold();
            exporter_.Save();
            ResumeAfterExport();
            break;
        case ID_VEXT_PLAY_BACK:
            playback_.Play(false);
            break;
        case ID_VEXT_PLAY:
            playback_.Play(true);
            break;
        case ID_VEXT_STEP_BACK:
            playback_.Step(-1);
            break;
        case ID_VEXT_STEP:
            playback_.Step(1);
            break;
        case IDC_VEXT_SET_FIRST:
            playback_.SetFragmentEnd(true);
            break;
        case IDC_VEXT_SET_LAST:
            playback_.SetFragmentEnd(false);
            break;
        case IDC_VEXT_TRACE:
            activity_.StripCommand(notifyCode);
            break;
        case IDC_VEXT_EVENT_PREVIOUS:
            activity_.JumpToEvent(false);
            break;
        case IDC_VEXT_EVENT_NEXT:
            activity_.JumpToEvent(true);
            break;
        case IDC_VEXT_EVENT_FRAGMENT:
            activity_.FragmentAroundEvent();
            break;
        case IDC_VEXT_TRACE_AGAIN:
            activity_.Remeasure();
            break;
        case IDC_VEXT_BROWSE:
            exporter_.Browse();
            break;
        case IDC_VEXT_CODEC:
            // Only a selection change counts; other combo box notifications, such as opening the
            // list, are ignored.
            if (notifyCode == CBN_SELCHANGE) exporter_.CodecChanged();
            break;
        case IDC_VEXT_FORMAT:
            exporter_.FormatChanged();
            break;
        case IDC_VEXT_GAIN:
            if (notifyCode == CBN_SELCHANGE) display_.GainChanged();
            break;
        case IDC_VEXT_GAMMA_ON:
            display_.GammaToggled();
            break;
        case IDC_VEXT_BACKGROUND:
            background_.Toggled();
            break;
        case IDC_VEXT_WB_ON:
            display_.WhiteBalanceToggled();
            break;
        case IDC_VEXT_WB_AUTO:
        case IDC_VEXT_WB_PIXEL:
        case IDC_VEXT_WB_MANUAL:
            display_.WhiteBalanceMode(id);
            break;
        default:
            break;
    }
    // Whatever moved the frame or the fragment, the strip shows it.
    activity_.Follow();
}

void VextCommandBar::OptionChanged(uint32_t id) { modes_.OptionChanged(id); }

// Setup has nothing to stop, but paused is still set in every mode.
void VextCommandBar::Stop() {
    switch (state_.mode) {
        case ModeRecording:
            modes_.StopRecording();
            break;
        case ModePlayback:
            playback_.Pause();
            break;
        case ModeSaving:
            exporter_.Stop();
            break;
        default:
            break;
    }
    state_.paused = true;
}

// Ends from other senders (the source filter of an AVI export, playback of
// an empty film) change nothing: an export ends through its own tagged end.
void VextCommandBar::SequenceEnd(WPARAM reason, LPARAM tag) {
    // The renderer is told to stop before the modes switch to playback of the ended film.
    if (state_.mode == ModeRecording) {
        renderer_.SendCommand(Render::CommandStop);
        modes_.RecordingEnded();
    } else if (state_.mode == ModeSaving) {
        exporter_.WriterEnded(reason, tag);
        ResumeAfterExport();
    }
}

void VextCommandBar::ResumeAfterExport() {
    // Only playback resumes the trace; in recording, setup or a still running export it stays as
    // it is.
    if (state_.mode == ModePlayback) activity_.Resume();
}

// The index is used by playback and export only. While recording, the status line reads the
// recorded range from the camera's options, and in setup a frame index does nothing.
void VextCommandBar::FrameIndex(int32_t index) {
    switch (state_.mode) {
        case ModeRecording:
            modes_.ShowRecordedRange();
            break;
        case ModePlayback:
            playback_.ShowFrame(index);
            activity_.Follow();
            break;
        case ModeSaving:
            exporter_.ShowProgress(index);
            break;
        default:
            break;
    }
}

void VextCommandBar::OnScroll(HWND slider, int code) {
    // Every move, Home and End too; only the end of a drag moves nothing.
    if (code == SB_ENDSCROLL) return;
    // The control id of the sending slider chooses the part.
    switch (GetDlgCtrlID(slider)) {
        case IDC_VEXT_FRAME_SLIDER:
            playback_.FrameSliderMoved();
            break;
        case IDC_VEXT_SPEED:
            playback_.SpeedSliderMoved();
            break;
        case IDC_VEXT_BLACK:
            display_.LevelsMoved(false);
            break;
        case IDC_VEXT_WHITE:
            display_.LevelsMoved(true);
            break;
        case IDC_VEXT_GAMMA:
            display_.GammaMoved();
            break;
        case IDC_VEXT_WB_BLUE:
        case IDC_VEXT_WB_GREEN:
        case IDC_VEXT_WB_RED:
            display_.BalanceSlidersMoved();
            break;
        default:
            break;
    }
    activity_.Follow();
}

void VextCommandBar::OnSize(int width) {
    // Without the frame slider nothing is laid out, the trace strip included.
    HWND slider = Item(IDC_VEXT_FRAME_SLIDER);
    if (!slider) return;
    RECT rect{};
    GetWindowRect(slider, &rect);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
    // The slider's right edge goes to the dialog's right edge: with width 600 and the slider's
    // left at 120, it becomes 480 wide; a width at or left of its left edge leaves it unchanged.
    const int stretched = width - rect.left;
    if (stretched > 0)
        SetWindowPos(slider, nullptr, 0, 0, stretched, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
    activity_.Layout();
}

void VextCommandBar::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle(), &paint);
    if (HWND toolbar = controls_.Toolbar()) {
        RECT rect{};
        GetWindowRect(toolbar, &rect);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
        // The raised edge is drawn 2 pixels outside the toolbar on each side, so the toolbar does
        // not paint over it.
        InflateRect(&rect, 2, 2);
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT);
    }
    EndPaint(Handle(), &paint);
}

}  // namespace AppGui
