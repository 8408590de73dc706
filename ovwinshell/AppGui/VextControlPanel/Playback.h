#pragma once
// Playback of the recorded film through the acquisition worker: play in
// either direction, pause, step, the frame slider, the speed slider and the
// fragment's first and last frame.
#include <cstdint>

#include "AppGui/VextControlPanel/PanelControls.h"
#include "AppGui/VextControlPanel/PanelLogic.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui::VextPanel {

class Playback {
public:
    Playback(PanelControls& controls, PanelState& state, Render::PrivateRenderer& renderer)
        : controls_(controls), state_(state), renderer_(renderer) {}

    // The speed slider at x1 and the film controls empty.
    void Init();
    // A new film first ... last: the controls show its first frame, paused;
    // the clock gives each shown frame its time from the trigger.
    void StartFilm(int32_t first, int32_t last, const FilmClock& clock);
    // The film is gone: the controls are emptied and disabled.
    void Leave();

    void Play(bool forwards);
    void Pause();
    // Pauses the worker if it plays.
    void PauseWorker();
    void Step(int step);
    void FrameSliderMoved();
    // Pauses and shows frame `index` (the slider and the number follow).
    void GoTo(int32_t index);
    void SpeedSliderMoved();
    void SetFragmentEnd(bool first);
    // The worker showed frame `index`.
    void ShowFrame(int32_t index);
    // "№ кадра" and the frame's time from the trigger beside it.
    void ShowFrameNumber(int32_t index);

private:
    void ResetControls();
    // Fetches and shows the frame; *index becomes the frame shown.
    bool Show(int32_t* index);

    PanelControls& controls_;
    PanelState& state_;
    Render::PrivateRenderer& renderer_;
    FilmClock clock_;
};

}  // namespace AppGui::VextPanel
