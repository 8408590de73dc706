/*
 * Keeps the log lines and paints them in a scrollable child window. Log hands the caller's text
 * pointer to the window in UWM_LOG_TEXT, or adds it at once when there is no window. AddText
 * splits the text, frees it, widens each line and measures it under the lock. It then resets the
 * scroll bars, scrolls to the last line and, on an error line, asks the main window to show the
 * output area. Scroll positions count lines vertically and average character widths horizontally,
 * and Paint draws from those positions.
 */
#include "ViewLogChildPane.h"

#include <algorithm>

#include "AppGui/AppMessages.h"
#include "AppGui/CameraSession.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Framework/WindowClass.h"
#include "AppGui/Panes/OutputPaneLogic.h"
#include "AppGui/Resources/resource.h"
#include "Lib3Wrapper/MessageSink.h"

namespace AppGui {

namespace {

// Pixel width of the line in the font selected into dc; an empty line gives 0 without a GDI call.
int TextExtent(HDC dc, const std::wstring& line) {
    SIZE size{};
    if (!line.empty()) GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &size);
    return size.cx;
}

}  // namespace

// The font is measured before any window exists so line height and character width are ready for
// the first scroll ranges; from here on Log may run, adding lines on the caller's thread until the
// window is created.
ViewLogChildPane::ViewLogChildPane(CameraSession& session)
    : session_(session), font_(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))) {
    MeasureFont();
    session_.SetLogger(this);
    DllModule::Lib3Wrapper::MessageSink::Instance().SetLogger(this);
}

// Unregisters only while the session still names this pane as its logger; if another logger has
// taken over, neither the session nor the sink is changed.
ViewLogChildPane::~ViewLogChildPane() {
    if (session_.Logger() == this) {
        session_.SetLogger(nullptr);
        // Waits for a report in progress: the sink calls its logger under its lock.
        DllModule::Lib3Wrapper::MessageSink::Instance().SetLogger(nullptr);
    }
    if (Handle()) Destroy();
    if (menu_) DestroyMenu(menu_);
}

WindowClassInfo ViewLogChildPane::ClassInfo() const {
    WindowClassInfo info;
    info.name = L"OvViewLogChildPane";
    info.style = CS_DBLCLKS;
    return info;
}

// Measured on the screen DC; both sizes are kept at least 1 so a scroll step always moves the
// window, and on failure the defaults (16 and 7) remain.
void ViewLogChildPane::MeasureFont() {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) {
        lineHeight_ = std::max<int>(metrics.tmHeight, 1);
        charWidth_ = std::max<int>(metrics.tmAveCharWidth, 1);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

// Ownership of text passes with the posted message to AddText, which frees it; if there is no
// window or the post fails, the text is added here instead, so the answer is always true.
bool ViewLogChildPane::Log(char* text, bool alert) {
    HWND window = window_.load();
    if (window && PostMessageW(window, UWM_LOG_TEXT, 0, reinterpret_cast<LPARAM>(text))) return true;
    // A box on another thread (the acquisition worker) would hold that
    // thread, and whoever waits for it, until somebody answers the box.
    if (alert && text && GetCurrentThreadId() == thread_) {
        MessageBoxW(nullptr, WidenAnsi(text).c_str(), LoadText(IDS_LOG_ALERT_TITLE).c_str(),
                    MB_TASKMODAL | MB_ICONERROR);
    }
    AddText(text);
    return true;
}

// The lines and the widest extent are reset together under the lock; scroll bars and the repaint
// need the window.
void ViewLogChildPane::Clear() {
    {
        CritSecLock guard(lock_);
        lines_.clear();
        widest_ = 0;
    }
    if (Handle()) {
        ResetScrollBars();
        InvalidateRect(Handle(), nullptr, TRUE);
    }
}

std::vector<std::wstring> ViewLogChildPane::Lines() const {
    CritSecLock guard(lock_);
    return lines_;
}

// The text is freed right after splitting, so only the split copies are used below. Without a
// window GetDC(nullptr) gives the screen DC for measuring. widest_ only grows until Clear.
void ViewLogChildPane::AddText(char* text) {
    const LogTextLines split = SplitLogText(text);
    if (text) LocalFree(text);
    HWND window = Handle();
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font_);
    {
        CritSecLock guard(lock_);
        for (const std::string& narrow : split.lines) {
            lines_.push_back(WidenAnsi(narrow));
            widest_ = std::max(widest_, TextExtent(dc, lines_.back()));
        }
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    if (window) {
        ResetScrollBars();
        Scroll(SB_VERT, SB_BOTTOM);
        InvalidateRect(window, nullptr, TRUE);
    }
    if (HWND main = split.error ? session_.MainWindow() : nullptr) PostMessageW(main, UWM_SHOW_OUTPUT, 0, 0);
}

// Ranges come from the widest extent in character widths and the line count against the client
// size, read under the lock; nMin stays 0 from the zeroed SCROLLINFO.
void ViewLogChildPane::ResetScrollBars() {
    RECT client{};
    GetClientRect(Handle(), &client);
    ScrollRange horizontal, vertical;
    {
        CritSecLock guard(lock_);
        horizontal = LogHorizontalRange(widest_, charWidth_, client.right);
        vertical = LogVerticalRange(int(lines_.size()), lineHeight_, client.bottom);
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMax = horizontal.max;
    info.nPage = UINT(horizontal.page);
    SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
    info.nMax = vertical.max;
    info.nPage = UINT(vertical.page);
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

// The new position comes from ScrolledPosition, and the window contents move by the position
// actually set, read back after the bar clamps it. Example: vertical position 10 going to 7 gives
// moved = 3, shifting the contents down 3 * lineHeight_ pixels.
void ViewLogChildPane::Scroll(int bar, int code) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(Handle(), bar, &info)) return;
    if (bar == SB_HORZ && code == SB_BOTTOM) return;  // only the vertical bar goes to the end
    const ScrollRange range{info.nMax, int(info.nPage)};
    const int next = ScrolledPosition(code, info.nPos, info.nTrackPos, range);
    SCROLLINFO set{};
    set.cbSize = sizeof set;
    set.fMask = SIF_POS;
    set.nPos = next;
    SetScrollInfo(Handle(), bar, &set, TRUE);
    const int now = GetScrollPos(Handle(), bar);
    const int moved = info.nPos - now;
    if (moved == 0) return;
    if (bar == SB_HORZ)
        ScrollWindow(Handle(), moved * charWidth_, 0, nullptr, nullptr);
    else
        ScrollWindow(Handle(), 0, moved * lineHeight_, nullptr, nullptr);
}

void ViewLogChildPane::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    RECT client{};
    GetClientRect(Handle(), &client);
    // The top line shown is the vertical position, and the horizontal position shifts all text
    // left by that many average character widths.
    const int first = std::max(GetScrollPos(Handle(), SB_VERT), 0);
    const int x = -GetScrollPos(Handle(), SB_HORZ) * charWidth_;
    HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    {
        CritSecLock guard(lock_);
        for (size_t i = size_t(first), k = 0; i < lines_.size(); ++i, ++k) {
            const int y = int(k) * lineHeight_;
            // A line that starts inside the client area is drawn even if it is cut off at the
            // bottom.
            if (y > client.bottom) break;
            TextOutW(dc, x, y, lines_[i].c_str(), int(lines_[i].size()));
        }
    }
    SelectObject(dc, old);
    EndPaint(Handle(), &paint);
}

// The menu is loaded on first use and kept until the destructor; its commands come back to this
// window as WM_COMMAND.
void ViewLogChildPane::ContextMenu() {
    if (!menu_) menu_ = LoadMenuW(ModuleInstance(), MAKEINTRESOURCEW(IDR_LOG_MENU));
    HMENU popup = menu_ ? GetSubMenu(menu_, 0) : nullptr;
    if (!popup) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, Handle(), nullptr);
}

bool ViewLogChildPane::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CREATE:
            // From here Log posts to the window instead of adding lines on its own thread.
            window_ = Handle();
            ResetScrollBars();
            result = 0;
            return true;
        case WM_DESTROY: {
            // Cleared before draining, so Log stops posting while the queue is being emptied.
            window_ = nullptr;
            // Texts posted before the window went are added now rather than lost.
            MSG pending;
            while (PeekMessageW(&pending, Handle(), UWM_LOG_TEXT, UWM_LOG_TEXT, PM_REMOVE))
                AddText(reinterpret_cast<char*>(pending.lParam));
            result = 0;
            return true;
        }
        case UWM_LOG_TEXT:
            AddText(reinterpret_cast<char*>(lParam));
            result = 0;
            return true;
        case WM_SIZE:
            ResetScrollBars();
            result = 0;
            return true;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // The low word of wParam is the scroll code passed on to Scroll.
            Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
            result = 0;
            return true;
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        case WM_RBUTTONUP:
            ContextMenu();
            result = 0;
            return true;
        case WM_COMMAND:
            if (LOWORD(wParam) == ID_LOG_CLEAR) Clear();
            result = 0;
            return true;
        default:
            return Window::ProcessMessage(message, wParam, lParam, result);
    }
}

// Clears the post target once the window is gone, as WM_DESTROY also does.
void ViewLogChildPane::OnFinalMessage(HWND) { window_ = nullptr; }

}  // namespace AppGui
