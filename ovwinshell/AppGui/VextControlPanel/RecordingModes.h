#pragma once
// The recording panel's modes of the camera: setup (live frames through the
// worker), recording into the camera's memory until the camera ends the film,
// and the switch to playback of the recorded film. Also the status line of
// setup and recording, and the camera settings that follow the frame rate.
#include <cstdint>
#include <optional>
#include <utility>

#include "AppGui/VextControlPanel/BackgroundFrames.h"
#include "AppGui/VextControlPanel/PanelControls.h"
#include "Lib3Wrapper/OvTypeLib/IOvOption.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui {
class CameraSession;
}

namespace AppGui::VextPanel {

class Playback;
class FilmActivity;

class RecordingModes {
public:
    RecordingModes(PanelControls& controls, PanelState& state, CameraSession& session,
                   Render::PrivateRenderer& renderer, Playback& playback, BackgroundFrames& background,
                   FilmActivity& activity)
        : controls_(controls),
          state_(state),
          session_(session),
          renderer_(renderer),
          playback_(playback),
          background_(background),
          activity_(activity) {}

    // Finds the camera's options the panel works with.
    void LookUpOptions();
    void EnterSetup();
    void EnterRecording();
    // Stop pressed while recording: the camera ends the film.
    void StopRecording();
    // The camera ended the film: playback of it begins.
    void RecordingEnded();
    // A frame was recorded: the status line follows the recorded range.
    void ShowRecordedRange();
    // A camera option changed (its id).
    void OptionChanged(uint32_t id);

private:
    bool ConfirmFilmLoss();
    // Asks before a film is lost, then stops the worker and the camera's input.
    bool LeaveMode();
    void LeaveFilm();
    void UpdateRateDependent();
    void UpdateAvailableFrames();
    bool ExternallyTriggered();
    // Frames of the recorded film; -1 when the camera does not say.
    int32_t FilmFrames();

    PanelControls& controls_;
    PanelState& state_;
    CameraSession& session_;
    Render::PrivateRenderer& renderer_;
    Playback& playback_;
    BackgroundFrames& background_;
    FilmActivity& activity_;
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* frameIndex_ = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* frameRate_ = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* pretrigger_ = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* framePosition_ = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* multiplier_ = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvScalarOption* totalFrames_ = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvEnumOption* syncMode_ = nullptr;
    // A recording started by an external trigger says so until its first frame.
    bool waitingForTrigger_ = false;
    // The recording's frame range last shown in the status line.
    std::optional<std::pair<int32_t, int32_t>> shownRange_;
};

}  // namespace AppGui::VextPanel
