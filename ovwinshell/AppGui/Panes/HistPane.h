#pragma once
// The histogram window of the statistics tab: its statistics surface draws
// into it. It paints through the renderer, erases nothing, and passes the
// surface's size requests (UWM_FRAME_SIZE) on to its parent, the statistics pane.
#include "AppGui/Framework/Window.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui {

class HistPane : public Window {
public:
    explicit HistPane(Render::PrivateRenderer& renderer) : renderer_(renderer) {}

protected:
    WindowClassInfo ClassInfo() const override;
    DWORD DefaultStyle() const override { return WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS; }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    Render::PrivateRenderer& renderer_;
};

}  // namespace AppGui
