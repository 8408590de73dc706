/*
 * Sets up the histogram window with no background brush and handles its messages: painting goes
 * only through the shared renderer, erasing is skipped, and frame-size requests are passed to the
 * parent.
 */
#include "HistPane.h"

#include "AppGui/AppMessages.h"
#include "Render/PrivateRenderer.h"

namespace AppGui {

WindowClassInfo HistPane::ClassInfo() const {
    WindowClassInfo info;
    info.name = L"OvHistPane";
    info.background = nullptr;
    return info;
}

bool HistPane::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT:
            // Validated before the redraw, so any area invalidated while redrawing gets painted
            // again.
            ValidateRect(Handle(), nullptr);
            renderer_.Redraw();
            result = 0;
            return true;
        case UWM_FRAME_SIZE:
            result = SendMessageW(GetParent(Handle()), message, wParam, lParam);
            return true;
        default:
            return Window::ProcessMessage(message, wParam, lParam, result);
    }
}

}  // namespace AppGui
