#pragma once
// Background frames of the recording panel: the camera records a short film
// with fixed settings, its first four frames become the background planes of
// the data transfer, and the user's settings come back. A background is
// taken again only after a setting that changes the frames.
#include "AppGui/VextControlPanel/PanelControls.h"
#include "Lib3Wrapper/OvTypeLib/IOvOption.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui {
class CameraSession;
}

namespace AppGui::VextPanel {

// The camera's options the background film overrides.
struct BackgroundOptions {
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* pretrigger = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* framePosition = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* exposure = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvEnumOption* syncMode = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvEnumOption* recordMode = nullptr;
};

class BackgroundFrames {
public:
    BackgroundFrames(PanelControls& controls, PanelState& state, CameraSession& session,
                     Render::PrivateRenderer& renderer)
        : controls_(controls), state_(state), session_(session), renderer_(renderer) {}

    void SetOptions(const BackgroundOptions& options) { options_ = options; }
    // The background no longer matches the camera's settings.
    bool Invalid() const { return invalid_; }
    // The "Фон" check box: subtraction on or off, acquiring first in setup if needed.
    void Toggled();
    // A setting that changes the frames: acquired again when subtraction is on.
    void SettingChanged();
    // Records the background film and stores its planes; live frames go on afterwards.
    void Acquire();

private:
    PanelControls& controls_;
    PanelState& state_;
    CameraSession& session_;
    Render::PrivateRenderer& renderer_;
    BackgroundOptions options_;
    bool invalid_ = true;
};

}  // namespace AppGui::VextPanel
