#pragma once
// The VEXT recording panel: the second tab of the output pane for a VEXT
// camera. This class is the dialog and its command routing; the work is done
// by its parts, each in its own file: the camera's modes (RecordingModes),
// playback (Playback), film export (FilmExporter), background frames
// (BackgroundFrames), the display controls of the shared image processor
// (DisplayControls) and the film's activity trace with its events
// (FilmActivity). It listens to the session's option changes.
#include <windows.h>

#include <cstdint>

#include "AppGui/CameraSession.h"
#include "AppGui/Framework/ModelessDialog.h"
#include "AppGui/VextControlPanel/BackgroundFrames.h"
#include "AppGui/VextControlPanel/DisplayControls.h"
#include "AppGui/VextControlPanel/FilmActivity.h"
#include "AppGui/VextControlPanel/FilmExporter.h"
#include "AppGui/VextControlPanel/PanelControls.h"
#include "AppGui/VextControlPanel/Playback.h"
#include "AppGui/VextControlPanel/RecordingModes.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui {

class VextCommandBar : public ModelessDialog, public OptionListener {
public:
    using Mode = VextPanel::Mode;
    static constexpr Mode ModeSetup = VextPanel::ModeSetup;
    static constexpr Mode ModeRecording = VextPanel::ModeRecording;
    static constexpr Mode ModePlayback = VextPanel::ModePlayback;
    static constexpr Mode ModeSaving = VextPanel::ModeSaving;

    VextCommandBar(CameraSession& session, Render::PrivateRenderer& renderer);
    // Destroys the window if it still exists; a running export is stopped.
    ~VextCommandBar() override;

    // Creates the panel as a child of `parent`, hidden until its tab shows it.
    HWND Create(HWND parent);

    Mode CurrentMode() const { return state_.mode; }
    bool Paused() const { return state_.paused; }
    bool BackgroundInvalid() const { return background_.Invalid(); }
    HWND Toolbar() const { return controls_.Toolbar(); }
    // The graph of the latest film.
    DShow::CaptureGraph& Graph() { return exporter_.Graph(); }
    const VextPanel::FilmActivity& Activity() const { return activity_; }

    void OptionChanged(uint32_t id) override;

protected:
    bool OnInitDialog(HWND defaultFocus) override;
    void OnCommand(UINT id, UINT notifyCode, HWND control) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    HWND CreateToolbar();
    void Stop();
    void SequenceEnd(WPARAM reason, LPARAM tag);
    void FrameIndex(int32_t index);
    // After an export's end: the trace measures on.
    void ResumeAfterExport();
    void OnScroll(HWND slider, int code);
    void OnPaint();
    void OnSize(int width);

    CameraSession& session_;
    Render::PrivateRenderer& renderer_;
    VextPanel::PanelControls controls_;
    VextPanel::PanelState state_;
    VextPanel::Playback playback_;
    VextPanel::BackgroundFrames background_;
    VextPanel::FilmActivity activity_;
    VextPanel::RecordingModes modes_;
    VextPanel::DisplayControls display_;
    VextPanel::FilmExporter exporter_;
};

}  // namespace AppGui
