#pragma once
// ZoomWindow<Pane>: a ScrollableWindow that sizes its pane to a zoom level
// (Zoom.h) and answers the zoom messages (ZoomMessages.h) its pane sends:
// UWM_GET_ZOOM returns the zoom, UWM_SET_ZOOM (wParam = zoom) sets it.
#include "ScrollableWindow.h"
#include "Zoom.h"
#include "ZoomMessages.h"

namespace AppGui {

template <class Pane>
class ZoomWindow : public ScrollableWindow<Pane> {
public:
    using ScrollableWindow<Pane>::ScrollableWindow;

    int Zoom() const { return state_.Zoom(); }
    SIZE NaturalSize() const { return state_.Natural(); }

    // Resizes the pane for the zoom (clamped to -75..800), re-lays out the
    // scroll bars and repaints host and pane.
    void SetZoom(int zoom) {
        HWND host = this->Handle();
        HWND child = this->ChildHandle();
        if (!host || !child) return;
        const SIZE size = state_.Apply(zoom, this->ChildSize(), this->ClientSize());
        SetWindowPos(child, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        this->UpdateLayout();
        InvalidateRect(host, nullptr, TRUE);
        InvalidateRect(child, nullptr, TRUE);
    }

    // Sets the zoom keeping the picture's point under the screen point where it is.
    void SetZoomAbout(int zoom, POINT screen) {
        HWND host = this->Handle();
        HWND child = this->ChildHandle();
        if (!host || !child) return;
        POINT inChild = screen, inHost = screen;
        ScreenToClient(child, &inChild);
        ScreenToClient(host, &inHost);
        const SIZE before = this->ChildSize();
        const double fx = before.cx ? double(inChild.x) / before.cx : 0.5;
        const double fy = before.cy ? double(inChild.y) / before.cy : 0.5;
        SetZoom(zoom);
        const SIZE after = this->ChildSize();
        this->ScrollTo(SB_HORZ, int(fx * after.cx) - inHost.x);
        this->ScrollTo(SB_VERT, int(fy * after.cy) - inHost.y);
    }

protected:
    WindowClassInfo ClassInfo() const override {
        WindowClassInfo info;
        info.name = L"OvZoomWindow";
        info.background = SystemColourBrush(COLOR_APPWORKSPACE);
        return info;
    }

    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
            case UWM_GET_ZOOM:
                result = state_.Zoom();
                return true;
            case UWM_SET_ZOOM:
                SetZoom(static_cast<int>(wParam));
                result = 0;
                return true;
            default:
                return ScrollableWindow<Pane>::ProcessMessage(message, wParam, lParam, result);
        }
    }

private:
    ZoomState state_;
};

}  // namespace AppGui
