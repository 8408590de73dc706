#pragma once
// What is truly process-wide: COM for the program's threads, the one camera
// session (the camera library holds at most one system at a time) and the
// one renderer, whose host the session is. The program's entry hands them to
// the main window; nothing below the entry reaches them through here.
#include <memory>

#include "AppGui/CameraSession.h"

namespace Render {
class PrivateRenderer;
}

class AppState {
public:
    // Created on first use, destroyed at exit (the renderer before the session).
    static AppState& Get();
    ~AppState();

    AppGui::CameraSession& Session() { return session_; }
    Render::PrivateRenderer& Renderer() { return *renderer_; }

private:
    AppState();
    bool comInitialised_ = false;
    AppGui::CameraSession session_;
    std::unique_ptr<Render::PrivateRenderer> renderer_;
};
