/*
 * Lays out the output area as a bottom-tabbed tab control that fills the pane. The log tab always
 * comes first. A recording tab follows for a VEXT session when its panel window can be created. A
 * statistics tab, added and removed by ToggleStatistics, always sits last. current_ holds the
 * child window shown for the selected tab. ShowSelectedTab maps the tab index to that window, and
 * FitSelectedWindow sizes it to the tab control's display area after every change and resize.
 */
#include "ViewOutputPane.h"

#include <commctrl.h>

#include <algorithm>

#include "AppGui/AppMessages.h"
#include "AppGui/CameraSession.h"
#include "Lib3Wrapper/OvTypeLib/IOvSystem.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/VextControlPanel/VextCommandBar.h"

namespace AppGui {

namespace {

// The title string must outlive the send, since the item only points at it.
void InsertTab(HWND tabs, int index, UINT text) {
    std::wstring title = LoadText(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    SendMessageW(tabs, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// Building log_ here makes it the session's logger before any window exists.
ViewOutputPane::ViewOutputPane(CameraSession& session, Render::PrivateRenderer& renderer)
    : session_(session), renderer_(renderer), log_(session) {}

// Destroys a still-open window so OnDestroy runs while the members are alive.
ViewOutputPane::~ViewOutputPane() {
    if (Handle()) Destroy();
}

WindowClassInfo ViewOutputPane::ClassInfo() const {
    WindowClassInfo info;
    info.name = L"OvViewOutputPane";
    info.background = SystemColourBrush(COLOR_3DFACE);
    return info;
}

// Returning -1 fails the pane's creation when the tab control or the log window can't be made; a
// recording panel that fails is dropped and only its tab is left out. The recording tab, if
// present, is selected first.
LRESULT ViewOutputPane::OnCreate() {
    RECT client{};
    GetClientRect(Handle(), &client);
    tabs_ = CreateWindowExW(
        0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TCS_BOTTOM, 0, 0,
        client.right, client.bottom, Handle(), reinterpret_cast<HMENU>(UINT_PTR(kTabsId)), ModuleInstance(), nullptr);
    if (!tabs_) return -1;
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    InsertTab(tabs_, 0, IDS_TAB_LOG);
    if (!log_.CreateChild(tabs_)) return -1;
    if (session_.IsVext()) {
        recordingPanel_ = std::make_unique<VextCommandBar>(session_, renderer_);
        if (recordingPanel_->Create(tabs_)) {
            InsertTab(tabs_, 1, IDS_TAB_RECORDING);
            RECT panel{};
            GetWindowRect(recordingPanel_->Handle(), &panel);  // the template's own size, before any fitting
            // Kept for RecordingPanelHeight, as the panel is later stretched to the display area.
            panelHeight_ = panel.bottom - panel.top;
        } else {
            recordingPanel_.reset();
        }
    }
    SendMessageW(tabs_, TCM_SETCURSEL, recordingPanel_ ? 1 : 0, 0);
    ShowSelectedTab();
    return 0;
}

// Child windows go before the handles are cleared, so later WM_SIZE or ToggleStatistics calls find
// no tab control and do nothing.
void ViewOutputPane::OnDestroy() {
    recordingPanel_.reset();
    if (statistics_) {
        statistics_->Destroy();
        statistics_.reset();
    }
    log_.Destroy();
    current_ = nullptr;
    tabs_ = nullptr;
}

// Removal deletes the last tab and selects the new last one: with log, recording and statistics
// tabs, count 3 deletes index 2 and selects index 1. current_ is cleared first so ShowSelectedTab
// never hides the destroyed window.
void ViewOutputPane::ToggleStatistics() {
    if (!tabs_) return;
    if (statistics_) {
        const LRESULT count = SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0);
        SendMessageW(tabs_, TCM_DELETEITEM, count - 1, 0);
        if (current_ == statistics_->Handle()) current_ = nullptr;
        statistics_->Destroy();
        statistics_.reset();
        SendMessageW(tabs_, TCM_SETCURSEL, SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0) - 1, 0);
    } else {
        statistics_ = std::make_unique<ViewStatisticChildPane>(session_, renderer_);
        if (!statistics_->Create(tabs_)) {
            statistics_.reset();
            return;
        }
        // Inserted at index count, the end: without a recording tab that is index 1, which
        // ShowSelectedTab maps to statistics.
        const LRESULT count = SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0);
        InsertTab(tabs_, int(count), IDS_TAB_STATISTICS);
        SendMessageW(tabs_, TCM_SETCURSEL, count, 0);
    }
    ShowSelectedTab();
}

// Index 1 is the recording panel when there is one, otherwise statistics; index 2 is statistics
// only beside a recording tab.
void ViewOutputPane::ShowSelectedTab() {
    if (current_) ShowWindow(current_, SW_HIDE);
    const LRESULT tab = SendMessageW(tabs_, TCM_GETCURSEL, 0, 0);
    HWND statistics = statistics_ ? statistics_->Handle() : nullptr;
    switch (tab) {
        case 0:
            current_ = log_.Handle();
            break;
        case 1:
            current_ = recordingPanel_ ? recordingPanel_->Handle() : statistics;
            break;
        case 2:
            current_ = statistics;
            break;
        default:
            current_ = nullptr;
            break;
    }
    FitSelectedWindow();
    if (current_) ShowWindow(current_, SW_SHOW);
}

// Adds what the tabs and borders take to the panel's template height. Example: if the 1000-pixel
// area shrinks to 970 and the panel is 80 high, the result is 80 + 1000 - 970 = 110.
int ViewOutputPane::RecordingPanelHeight() const {
    if (!recordingPanel_ || !tabs_) return 0;
    // The display area of a tab control that large gives what the tabs and borders take.
    RECT area{0, 0, 1000, 1000};
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return panelHeight_ + 1000 - (area.bottom - area.top);
}

// The tab control's client rectangle shrunk to its display area; a negative width or height
// becomes 0.
void ViewOutputPane::FitSelectedWindow() {
    if (!tabs_ || !current_) return;
    RECT area{};
    GetClientRect(tabs_, &area);
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    MoveWindow(current_, area.left, area.top, std::max<int>(area.right - area.left, 0),
               std::max<int>(area.bottom - area.top, 0), TRUE);
}

bool ViewOutputPane::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CREATE:
            result = OnCreate();
            return true;
        case WM_DESTROY:
            OnDestroy();
            result = 0;
            return true;
        case WM_SIZE:
            // The tab control takes the pane's new client size from lParam before the shown child
            // is fitted into it.
            if (tabs_) MoveWindow(tabs_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            FitSelectedWindow();
            result = 0;
            return true;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) ShowSelectedTab();
            result = 0;
            return true;
        }
        default:
            return Window::ProcessMessage(message, wParam, lParam, result);
    }
}

}  // namespace AppGui
