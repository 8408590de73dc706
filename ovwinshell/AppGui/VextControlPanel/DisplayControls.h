#pragma once
// The recording panel's display controls on the shared image processor:
// black and white level, gamma, gain and white balance (with the pixel pick
// in the frame view). The processor outlives the panel: Init puts the
// controls' starting values in force, and every change redraws a still
// picture at once.
#include <windows.h>

#include "AppGui/VextControlPanel/PanelControls.h"

namespace AppGui {
class CameraSession;
}
namespace Render {
class PrivateRenderer;
}

namespace AppGui::VextPanel {

class DisplayControls {
public:
    DisplayControls(PanelControls& controls, CameraSession& session, Render::PrivateRenderer& renderer)
        : controls_(controls), session_(session), renderer_(renderer) {}

    void Init();
    void LevelsMoved(bool whiteMoved);
    void GammaMoved();
    void GammaToggled();
    void GainChanged();
    void WhiteBalanceToggled();
    void WhiteBalanceMode(UINT radio);
    void BalanceSlidersMoved();

private:
    void EnableBalanceSliders(bool enabled);
    // Pick mode of the frame view: a click there picks the balance pixel.
    void SendFrameView(bool pick);

    PanelControls& controls_;
    CameraSession& session_;
    Render::PrivateRenderer& renderer_;
};

}  // namespace AppGui::VextPanel
