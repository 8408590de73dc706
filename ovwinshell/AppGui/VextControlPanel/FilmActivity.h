#pragma once
// The film's activity in the recording panel: the trace measured on its own
// thread once a recording has ended (and again on demand), the strip that
// draws it along the frame slider, the event threshold (automatic until the
// user drags it), and the commands "previous event", "next event" and
// "fragment around the event" with its margin.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "AppGui/VextControlPanel/ActivityStrip.h"
#include "AppGui/VextControlPanel/PanelControls.h"
#include "Render/ActivityTracer.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui {
class CameraSession;
}

namespace AppGui::VextPanel {

class Playback;

class FilmActivity {
public:
    FilmActivity(PanelControls& controls, CameraSession& session, Render::PrivateRenderer& renderer,
                 Playback& playback);
    // The measuring thread ends first.
    ~FilmActivity();

    // Creates the strip on its placeholder; the event controls wait for a film.
    void Init();
    // A film first ... last is in playback: its trace is measured from the start.
    void FilmStarted(int32_t first, int32_t last, std::optional<int32_t> trigger);
    // Measures the film in playback again.
    void Remeasure();
    // The film goes: measuring stops before the camera's mode changes.
    void FilmGone();
    // Around an export, which reads the transfer on its own thread.
    void Hold() { tracer_.Hold(); }
    void Resume() { tracer_.Resume(); }

    // UWM_TRACE_PROGRESS.
    void Progress();
    // The slider, the frame or the fragment may have moved: the strip follows.
    void Follow();
    // The strip's notifications (WM_COMMAND codes of ActivityStrip).
    void StripCommand(UINT code);
    void JumpToEvent(bool forwards);
    void FragmentAroundEvent();
    // The strip stretches with the frame slider.
    void Layout();

    const ActivityStrip& Strip() const { return strip_; }
    double Threshold() const { return strip_.Threshold(); }

private:
    void ShowState();

    PanelControls& controls_;
    CameraSession& session_;
    Playback& playback_;
    Render::ActivityTracer tracer_;
    ActivityStrip strip_;
    std::optional<int32_t> trigger_;
    bool manualThreshold_ = false;
    bool filmShown_ = false;
};

}  // namespace AppGui::VextPanel
