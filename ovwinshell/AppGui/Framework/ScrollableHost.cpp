/*
 * Lays out and scrolls the single child of a ScrollableHost. UpdateLayout sets both scroll ranges
 * to the child's size, with the client size as the page, and repeats while scroll bars appearing
 * or disappearing change the client; it then places the child at the position PlaceOnAxis gives
 * for each axis. Scroll moves the child on one axis when a scroll bar, the mouse wheel (through
 * ScrollTo) or a caller of ScrollTo asks. offset_ records where the child sits, so ChildOffset
 * reports it, and focus given to the host is passed on to the child.
 */
#include "ScrollableHost.h"

#include "ScrollLayout.h"

namespace AppGui {

namespace {
// The moved child is painted anew: copying its old bits left stale control
// borders behind under Wine.
constexpr UINT kMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
}  // namespace

WindowClassInfo ScrollableHost::ClassInfo() const {
    WindowClassInfo info;
    info.name = L"OvScrollableWindow";
    info.background = SystemColourBrush(COLOR_3DFACE);
    return info;
}

DWORD ScrollableHost::DefaultStyle() const {
    return WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL;
}

SIZE ScrollableHost::ClientSize() const {
    RECT client{};
    GetClientRect(Handle(), &client);
    return SIZE{client.right, client.bottom};
}

SIZE ScrollableHost::ChildSize() const {
    RECT rect{};
    if (!ChildHandle() || !GetWindowRect(ChildHandle(), &rect)) return SIZE{0, 0};
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void ScrollableHost::UpdateLayout() {
    HWND child = ChildHandle();
    if (!Handle() || !child) return;
    if (inLayout_) {
        // Showing or hiding a scroll bar resized us: the outer call goes round again.
        layoutAgain_ = true;
        return;
    }
    inLayout_ = true;
    SIZE client{};
    SIZE size{};
    // At most four rounds, because showing one bar can shrink the client enough to need the other.
    // A round that leaves the client size unchanged and got no nested call ends the loop.
    for (int round = 0; round < 4; ++round) {
        layoutAgain_ = false;
        client = ClientSize();
        size = ChildSize();
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        // The range runs from 0 to the child's size and the page is the client size. Example: a
        // 300-pixel child in a 200-pixel client can be scrolled from position 0 to 101 (nMax -
        // nPage + 1).
        info.nMax = size.cx;
        info.nPage = static_cast<UINT>(client.cx);
        SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
        info.nMax = size.cy;
        info.nPage = static_cast<UINT>(client.cy);
        SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
        const SIZE now = ClientSize();
        if (!layoutAgain_ && now.cx == client.cx && now.cy == client.cy) break;
    }
    inLayout_ = false;

    client = ClientSize();
    // On an axis where the child fits, any leftover scroll position is ignored, so the child gets
    // no scroll shift there.
    const int scrollX = client.cx < size.cx ? GetScrollPos(Handle(), SB_HORZ) : 0;
    const int scrollY = client.cy < size.cy ? GetScrollPos(Handle(), SB_VERT) : 0;
    // offset_ is set before the move, so ChildOffset agrees with where the child is placed.
    offset_ = POINT{-scrollX, -scrollY};
    SetWindowPos(child, nullptr, PlaceOnAxis(client.cx, size.cx, scrollX), PlaceOnAxis(client.cy, size.cy, scrollY), 0,
                 0, kMoveFlags | SWP_SHOWWINDOW);
}

void ScrollableHost::Scroll(int bar, int code, int thumb) {
    HWND child = ChildHandle();
    if (!child) return;
    const SIZE client = ClientSize();
    const SIZE size = ChildSize();
    const bool horizontal = bar == SB_HORZ;
    // A child that fits is centred and has nothing to scroll.
    if ((horizontal ? client.cx : client.cy) >= (horizontal ? size.cx : size.cy)) return;

    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // RequestedScrollPosition gets the full bar state and the thumb value. If it returns false,
    // nothing changes.
    if (!GetScrollInfo(Handle(), bar, &info)) return;
    int wanted = 0;
    if (!RequestedScrollPosition(code, info, thumb, &wanted)) return;
    info.fMask = SIF_POS;
    info.nPos = wanted;
    SetScrollInfo(Handle(), bar, &info, TRUE);  // the system clamps it
    // The position is read back after the system has clamped it, so offset_ and the child never go
    // past the range.
    const int position = GetScrollPos(Handle(), bar);

    RECT rect{};
    GetWindowRect(child, &rect);
    // Only the scrolled axis changes: mapping the child's screen rectangle into the host's client
    // coordinates keeps its place on the other axis.
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&rect), 2);
    if (horizontal) {
        offset_.x = -position;
        rect.left = -position;
    } else {
        offset_.y = -position;
        rect.top = -position;
    }
    SetWindowPos(child, nullptr, rect.left, rect.top, 0, 0, kMoveFlags);
}

void ScrollableHost::PassFocus(HWND from) {
    HWND child = ChildHandle();
    if (passingFocus_ || !child) return;
    // The flag stops the SetFocus calls below from bringing WM_SETFOCUS back into this method.
    passingFocus_ = true;
    if (from && (from == child || IsChild(child, from))) {
        // Coming back out of our own child (Shift+Tab and the like): on to our parent.
        if (HWND parent = GetParent(Handle())) SetFocus(parent);
    } else {
        SetFocus(child);
    }
    passingFocus_ = false;
}

bool ScrollableHost::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CREATE:
            // Returning -1 from WM_CREATE makes the host's creation fail when its child cannot be
            // created.
            if (!CreateChildWindow()) {
                result = -1;
                return true;
            }
            UpdateLayout();
            result = 0;
            return true;
        case WM_SIZE:
            // A minimised window keeps its layout; the WM_SIZE that comes with the restore carries
            // the real size.
            if (wParam != SIZE_MINIMIZED) UpdateLayout();
            result = 0;
            return true;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // Only our own bars: scroll-bar controls would send their handle.
            if (lParam) return false;
            // The thumb position sits in the high word as a signed 16-bit value.
            Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
            result = 0;
            return true;
        case WM_MOUSEWHEEL: {
            const WORD keys = GET_KEYSTATE_WPARAM(wParam);
            if (keys & MK_CONTROL) return false;  // a zoom, for the windows above
            // Three line steps (a tenth of the page each) per notch.
            const int bar = keys & MK_SHIFT ? SB_HORZ : SB_VERT;
            const SIZE client = ClientSize();
            const int page = bar == SB_HORZ ? client.cx : client.cy;
            // Example: one notch towards the user (delta -120) in a 400-pixel-high client gives
            // -(-120)*3*40/120 = 120 pixels down. page/10 is an integer division, so a client
            // under 10 pixels does not move.
            const int pixels = -GET_WHEEL_DELTA_WPARAM(wParam) * 3 * (page / 10) / WHEEL_DELTA;
            // ScrollTo goes through Scroll, which ignores an axis where the child fits and lets
            // the system clamp the rest.
            ScrollTo(bar, GetScrollPos(Handle(), bar) + pixels);
            result = 0;
            return true;
        }
        case WM_SETFOCUS:
            PassFocus(reinterpret_cast<HWND>(wParam));
            result = 0;
            return true;
        default:
            return Window::ProcessMessage(message, wParam, lParam, result);
    }
}

}  // namespace AppGui
