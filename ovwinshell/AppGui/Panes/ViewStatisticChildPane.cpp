/*
 * Gives the statistics tab its behaviour. OnInitDialog fills the depth list and creates the
 * histogram window and its StatisticSurface, which it registers with the renderer. It then posts
 * its own WM_COMMANDs so that OnCommand applies the starting state. After that, control commands,
 * scroll moves and WM_SIZE reach the surface through SetBits, ApplyMask, UpdateScrollBar and
 * Layout, each followed by a renderer redraw. Teardown must unregister the surface before the
 * histogram window goes; it runs from both WM_DESTROY and the destructor.
 */
#include "ViewStatisticChildPane.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "AppGui/AppMessages.h"
#include "AppGui/CameraSession.h"
#include "AppGui/Framework/MyMessageLoop.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Panes/OutputPaneLogic.h"
#include "AppGui/Resources/resource.h"
#include "Render/PrivateRenderer.h"

namespace AppGui {

namespace {

// The depth list: texts and the statistics masks they select.
struct Depth {
    UINT text;
    uint16_t mask;
};
// The list's items are added in this order, so a combo box selection index is also an index into
// this array (ApplyMask relies on that).
constexpr Depth kDepths[] = {
    {IDS_DEPTH_8, 0xFF00}, {IDS_DEPTH_10, 0xFFC0}, {IDS_DEPTH_12, 0xFFF0}, {IDS_DEPTH_16, 0xFFFF}};

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

}  // namespace

ViewStatisticChildPane::ViewStatisticChildPane(CameraSession& session, Render::PrivateRenderer& renderer)
    : ModelessDialog(IDD_STATISTICS), session_(session), renderer_(renderer), hist_(renderer) {}

// Teardown also runs when the window was never created or is already gone; its checks make a
// second call do nothing.
ViewStatisticChildPane::~ViewStatisticChildPane() {
    if (Handle()) Destroy();
    Teardown();
}

HWND ViewStatisticChildPane::Create(HWND parent) {
    return ModelessDialog::Create(parent, &Glob::CMyMessageLoop::Instance());
}

bool ViewStatisticChildPane::OnInitDialog(HWND) {
    HWND window = Handle();
    HWND list = Item(IDC_STAT_DEPTH);
    for (const Depth& depth : kDepths)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(depth.text).c_str()));
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    // This runs before IDC_HIST_SHOW is checked below, so the radios start disabled; the posted
    // IDC_HIST_SHOW command enables them again.
    for (int id = IDC_HIST_BITS_8; id <= IDC_HIST_BITS_13; ++id) EnableWindow(Item(id), Checked(window, IDC_HIST_SHOW));
    EnableWindow(list, Checked(window, IDC_STAT_SHOW));
    CheckDlgButton(window, IDC_HIST_NORMALISE, BST_CHECKED);

    RECT place{};
    GetWindowRect(Item(IDC_HIST_FRAME), &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    // The histogram takes the place of the IDC_HIST_FRAME control, converted from screen to dialog
    // client coordinates.
    hist_.CreateChild(window, 0, &place);
    surface_ = std::make_unique<Render::StatisticSurface>(hist_.Handle());
    renderer_.AddSurface(surface_.get());

    // The commands are posted, not sent, so OnCommand runs them after initialisation ends. By then
    // the surface exists, and the depth selection set below is already in place.
    CheckDlgButton(window, IDC_HIST_SHOW, BST_CHECKED);
    PostMessageW(window, WM_COMMAND, IDC_HIST_SHOW, 0);
    CheckRadioButton(window, IDC_HIST_BITS_8, IDC_HIST_BITS_13, IDC_HIST_BITS_9);
    PostMessageW(window, WM_COMMAND, IDC_HIST_BITS_9, 0);
    CheckDlgButton(window, IDC_STAT_SHOW, BST_CHECKED);
    PostMessageW(window, WM_COMMAND, IDC_STAT_SHOW, 0);
    // When the posted IDC_STAT_SHOW command runs, ApplyMask reads this selection, so
    // kDepths[1].mask is what the statistics start with.
    SendMessageW(list, CB_SETCURSEL, 1, 0);  // "10 бит"

    RECT client{};
    GetClientRect(window, &client);
    Layout(client.right, client.bottom);
    return true;
}

void ViewStatisticChildPane::SetBits(uint32_t bits) {
    bits_ = bits;
    if (surface_) surface_->SetHistogramBits(bits);
    renderer_.Redraw();
    // A new bit count changes the scroll range, so the position goes back to 0.
    UpdateScrollBar(true);
}

void ViewStatisticChildPane::UpdateScrollBar(bool reset) {
    RECT client{};
    GetClientRect(hist_.Handle(), &client);
    // Without reset, the old thumb position is kept within the new range. A disabled bar sends
    // scroll 0 to the surface, whatever the stored position is.
    const HistogramScrollBar bar = HistogramScrollFor(bits_, client.right);
    HWND scroll = Item(IDC_HIST_SCROLL);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMax = bar.max;
    info.nPage = UINT(bar.page);
    if (reset) {
        info.fMask |= SIF_POS;
        info.nPos = 0;
    }
    SetScrollInfo(scroll, SB_CTL, &info, TRUE);
    EnableScrollBar(scroll, SB_CTL, bar.enabled ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    EnableWindow(scroll, bar.enabled);
    if (surface_) surface_->SetHistogramScroll(bar.enabled ? uint32_t(GetScrollPos(scroll, SB_CTL)) : 0);
}

void ViewStatisticChildPane::ApplyMask() {
    const LRESULT selection = SendMessageW(Item(IDC_STAT_DEPTH), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL returns CB_ERR (-1) with no selection; the range check then skips the mask but
    // still redraws.
    if (surface_ && selection >= 0 && selection < LRESULT(std::size(kDepths)))
        surface_->SetStatisticsMask(kDepths[selection].mask);
    renderer_.Redraw();
}

void ViewStatisticChildPane::OnCommand(UINT id, UINT notifyCode, HWND) {
    HWND window = Handle();
    if (id >= IDC_HIST_BITS_8 && id <= IDC_HIST_BITS_13) {
        // The six radio ids are consecutive, so the id maps to a bit count; for example,
        // IDC_HIST_BITS_9 (1024) gives 8 + 1 = 9.
        SetBits(8 + (id - IDC_HIST_BITS_8));
        return;
    }
    switch (id) {
        case IDC_HIST_SHOW: {
            if (surface_) surface_->ToggleHistogram();
            const bool on = Checked(window, IDC_HIST_SHOW);
            for (int radio = IDC_HIST_BITS_8; radio <= IDC_HIST_BITS_13; ++radio) EnableWindow(Item(radio), on);
            break;
        }
        case IDC_STAT_SHOW: {
            // The depth list is enabled by what ToggleStatistics returns, or left disabled when
            // there is no surface.
            const bool on = surface_ && surface_->ToggleStatistics();
            EnableWindow(Item(IDC_STAT_DEPTH), on);
            if (on) ApplyMask();
            renderer_.Redraw();
            break;
        }
        case IDC_STAT_DEPTH:
            if (notifyCode == CBN_SELCHANGE) ApplyMask();
            break;
        case IDC_HIST_KEEP_PICTURE:
            if (surface_) surface_->ToggleKeepPicture();
            break;
        case IDC_HIST_NORMALISE:
            if (surface_) surface_->ToggleNormalisation();
            renderer_.Redraw();
            break;
        case IDC_DATA_RATE:
            if (Checked(window, IDC_DATA_RATE)) {
                // timer_ records whether SetTimer succeeded, so KillTimer is called only for a
                // timer that exists.
                timer_ = SetTimer(window, kRateTimer, 1000, nullptr) != 0;
            } else if (timer_) {
                KillTimer(window, kRateTimer);
                timer_ = false;
            }
            break;
        default:
            break;
    }
}

void ViewStatisticChildPane::RefreshTransferTexts() {
    auto* transfer = session_.OpenTransfer();
    uint32_t frames = 0;
    uint64_t bytes = 0, microseconds = 0;
    // With no open transfer or failed statistics, the texts keep their previous values.
    if (!transfer || !transfer->GetStatistics(&frames, &bytes, &microseconds)) return;
    const TransferTexts texts = FormatTransferTexts(frames, bytes, microseconds);
    SetItemText(IDC_DATA_AMOUNT, texts.amount);
    SetItemText(IDC_DATA_SPEED, texts.rate);
}

void ViewStatisticChildPane::Layout(int width, int height) {
    // WM_SIZE can arrive before OnInitDialog has created the histogram window.
    if (!hist_.Handle()) return;
    RECT place{};
    GetWindowRect(Item(IDC_HIST_FRAME), &place);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&place), 2);
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    // The histogram reaches 2 pixels short of the right edge and leaves room for a scroll bar
    // below it; max keeps it at least 1 pixel wide and high. Example: client 400x300, frame at
    // (10,40), bar 17 gives the histogram x 10..398, y 40..281 and the scroll bar at y 281.
    const int right = std::max<int>(width - 2, place.left + 1);
    const int bottom = std::max<int>(height - 2 - bar, place.top + 1);
    MoveWindow(hist_.Handle(), place.left, place.top, right - place.left, bottom - place.top, TRUE);
    MoveWindow(Item(IDC_HIST_SCROLL), place.left, bottom, right - place.left, bar, TRUE);
    UpdateScrollBar(false);
}

void ViewStatisticChildPane::Teardown() {
    if (surface_) {
        // The renderer is told first, so it never holds a pointer to a freed surface.
        renderer_.RemoveSurface(surface_.get());
        surface_.reset();
    }
    if (hist_.Handle()) hist_.Destroy();
}

bool ViewStatisticChildPane::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_SIZE:
            Layout(LOWORD(lParam), HIWORD(lParam));
            result = 0;
            return true;
        case WM_HSCROLL:
            // Only thumb drags are handled; arrow and page clicks are consumed without moving the
            // histogram. The position comes from the 16-bit HIWORD.
            if (reinterpret_cast<HWND>(lParam) == Item(IDC_HIST_SCROLL) &&
                (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_THUMBTRACK)) {
                const int position = HIWORD(wParam);
                SetScrollPos(Item(IDC_HIST_SCROLL), SB_CTL, position, TRUE);
                if (surface_) surface_->SetHistogramScroll(uint32_t(position));
                renderer_.Redraw();
            }
            result = 0;
            return true;
        case WM_TIMER:
            if (wParam == kRateTimer) RefreshTransferTexts();
            result = 0;
            return true;
        case UWM_FRAME_SIZE:
            // wParam packs the new width and height; notices for other surfaces are ignored.
            if (surface_ && reinterpret_cast<Render::Surface*>(lParam) == surface_.get())
                renderer_.ResizeSurface(surface_.get(), LOWORD(wParam), HIWORD(wParam));
            result = 0;
            return true;
        // The message falls through to ModelessDialog after the cleanup.
        case WM_DESTROY:
            if (timer_) KillTimer(Handle(), kRateTimer);
            timer_ = false;
            Teardown();
            break;
        default:
            break;
    }
    return ModelessDialog::ProcessMessage(message, wParam, lParam, result);
}

}  // namespace AppGui
