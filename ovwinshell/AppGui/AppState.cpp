/*
 * One lazily built instance enters COM, creates the renderer over the session and registers it as
 * a user of the session's transfer.
 */
#include "AppState.h"

#include <objbase.h>

#include "Render/PrivateRenderer.h"

AppState& AppState::Get() {
    static AppState state;
    return state;
}

AppState::AppState()
    : comInitialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))),
      renderer_(std::make_unique<Render::PrivateRenderer>(session_)) {
    session_.AddUser(*renderer_);
}

AppState::~AppState() {
    // Closing first stops the renderer while it is still registered.
    session_.Close();
    session_.RemoveUser(*renderer_);
    renderer_.reset();
    if (comInitialised_) CoUninitialize();
}
