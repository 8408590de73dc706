/*
 * Switches the panel between setup, recording and playback using camera options that LookUpOptions
 * stores as pointers. Each switch goes through LeaveMode first, which may ask the user before a
 * film is dropped, stops the renderer and the camera's input, and then the session's transfer for
 * the new mode is selected and the renderer is restarted. A recording ends in RecordingEnded,
 * which reads the film's frame range, frame rate and pre-trigger share and hands them to playback
 * and the film activity. An option that is missing or of another kind stays null, and each reader
 * checks for that.
 */
#include "AppGui/VextControlPanel/RecordingModes.h"

#include "AppGui/AppMessages.h"
#include "AppGui/CameraSession.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/VextControlPanel/FilmActivity.h"
#include "AppGui/VextControlPanel/PanelLogic.h"
#include "AppGui/VextControlPanel/Playback.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "Lib3Wrapper/OvTypeLib/OptionLookup.h"
#include "Render/PrivateRenderer.h"

namespace AppGui::VextPanel {

using namespace DllModule::Lib3Wrapper::OvTypeLib;
using namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds;

void RecordingModes::LookUpOptions() {
    IOvSystem* system = session_.OpenSystem();
    // Info options are accepted as scalars too, since the frame counts are read through them.
    auto scalar = [&](uint32_t id) -> IOvScalarOption* {
        IOvOption* option = FindSystemOption(system, id);
        if (!option) return nullptr;
        const uint32_t kind = option->GetKind();
        return kind == OptionKindScalar || kind == OptionKindInfo ? option->AsScalar() : nullptr;
    };
    auto enumerated = [&](uint32_t id) -> IOvEnumOption* {
        IOvOption* option = FindSystemOption(system, id);
        return option && option->GetKind() == OptionKindEnum ? option->AsEnum() : nullptr;
    };
    frameIndex_ = scalar(kFrameIndex);
    frameRate_ = scalar(kFrameRate);
    framePosition_ = scalar(kFramePosition);
    multiplier_ = scalar(kFrameMultiplier);
    totalFrames_ = scalar(kTotalFrames);
    syncMode_ = enumerated(kSyncMode);
    pretrigger_ = scalar(kPretrigger);
    // The background part gets its own lookup of the sync mode alongside the shared pointers.
    background_.SetOptions({.pretrigger = pretrigger_,
                            .framePosition = framePosition_,
                            .exposure = scalar(kExposure),
                            .syncMode = enumerated(kSyncMode),
                            .recordMode = enumerated(kRecordMode)});
}

bool RecordingModes::ConfirmFilmLoss() {
    // Only playback and saving hold a film that a mode change would drop; every other mode goes on
    // without asking.
    if (state_.mode != ModePlayback && state_.mode != ModeSaving) return true;
    return MessageBoxW(controls_.Dialog(), LoadText(IDS_VEXT_FILM_LOSS).c_str(),
                       LoadText(IDS_VEXT_CONFIRM_CAPTION).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void RecordingModes::LeaveFilm() {
    if (state_.mode == ModePlayback || state_.mode == ModeSaving) playback_.Leave();
}

// The question comes first so that answering No changes nothing; only then is the film dropped and
// the renderer and input stopped.
bool RecordingModes::LeaveMode() {
    if (!ConfirmFilmLoss()) return false;
    activity_.FilmGone();
    renderer_.SendCommand(Render::CommandStop);
    if (IOvSystem* system = session_.OpenSystem()) system->StopInput(true);
    return true;
}

void RecordingModes::EnterSetup() {
    if (!LeaveMode()) return;
    // In setup the renderer reports to no window; recording gives it the dialog for its frame
    // messages.
    renderer_.SetNotifyWindow(nullptr);
    // If the live transfer cannot be selected the method returns here with the mode as it was.
    if (!session_.SelectTransfer(TransferLive)) return;
    UpdateRateDependent();
    UpdateAvailableFrames();
    controls_.Enable({IDC_VEXT_BACKGROUND}, true);
    LeaveFilm();
    // The Stop button is disabled only when coming from another mode; recording enables it.
    if (state_.mode != ModeSetup) controls_.SetButtons({ID_VEXT_STOP}, false);
    state_.mode = ModeSetup;
    TellCaptureState(session_.MainWindow(), ModeSetup, LoadText(ID_VEXT_SETUP));
    renderer_.SendCommand(Render::CommandRun);
}

void RecordingModes::EnterRecording() {
    if (!LeaveMode()) return;
    if (state_.mode == ModeSetup) {
        // Live frames preset the camera's own synchronisation: the user's
        // options are written again before the camera records.
        if (HWND main = session_.MainWindow()) SendMessageW(main, UWM_REAPPLY_OPTIONS, 0, 0);
        controls_.SetButtons({ID_VEXT_STOP}, true);
        controls_.Enable({IDC_VEXT_BACKGROUND}, !background_.Invalid());
    } else {
        LeaveFilm();
    }
    state_.mode = ModeRecording;
    shownRange_.reset();
    // With an external or edge-triggered sync the status shows waiting until the first range
    // arrives.
    waitingForTrigger_ = ExternallyTriggered();
    TellCaptureState(session_.MainWindow(), ModeRecording,
                     LoadText(waitingForTrigger_ ? IDS_VEXT_STATE_WAITING : ID_VEXT_RECORD));
    if (session_.SelectTransfer(TransferRecording)) {
        renderer_.SetNotifyWindow(controls_.Dialog());
        renderer_.SendCommand(Render::CommandRun);
    }
}

void RecordingModes::StopRecording() {
    // The camera ends the film; the end arrives as UWM_SEQUENCE_END once the
    // worker has shown its newest frame. A film without frames (stopped
    // before the trigger) has nothing to show, and ends here.
    if (IOvSystem* system = session_.OpenSystem()) system->StopInput(false);
    // FilmFrames gives -1 when the count cannot be read, so only a film known to be empty ends
    // here.
    if (FilmFrames() == 0) {
        renderer_.SendCommand(Render::CommandStop);
        RecordingEnded();
    }
}

void RecordingModes::RecordingEnded() {
    if (IOvSystem* system = session_.OpenSystem()) system->StopInput(true);
    // A count of -1 (unreadable) goes on to playback like a film with frames.
    if (FilmFrames() == 0) {
        // Stopped before the first frame: there is nothing to play back.
        EnterSetup();
        controls_.SetText(IDC_VEXT_STATUS, LoadText(IDS_VEXT_EMPTY_FILM));
        return;
    }
    if (!session_.SelectTransfer(TransferPlayback)) return;
    int32_t first = 0, last = 0;
    // An unreadable range gives the film 0 ... 0.
    if (!frameIndex_ || !frameIndex_->GetRange(kUnitNative, &first, &last)) first = last = 0;
    // The options still hold the recording's settings: they change in setup only.
    int32_t fps = 0, pretrigger = 0;
    if (!frameRate_ || !frameRate_->GetValue(kUnitFramesPerSecond, &fps)) fps = 0;
    // Whether the pre-trigger share was read decides if the film activity gets a trigger frame.
    const bool known = pretrigger_ && pretrigger_->GetValue(kUnitNative, &pretrigger);
    if (!known) pretrigger = 0;
    playback_.StartFilm(first, last, MakeFilmClock(first, last, pretrigger, fps));
    state_.mode = ModePlayback;
    // The playback transfer and mode are set before the renderer reloads the range, and playback's
    // controls before both.
    renderer_.SendCommand(Render::CommandReloadRange);
    activity_.FilmStarted(first, last, known ? std::optional(TriggerFrame(first, last, pretrigger)) : std::nullopt);
    TellCaptureState(session_.MainWindow(), ModePlayback, LoadText(IDS_VEXT_STATE_PLAYBACK));
}

void RecordingModes::ShowRecordedRange() {
    // The first range after waiting means the trigger came: the status switches back to recording
    // once.
    if (waitingForTrigger_) {
        waitingForTrigger_ = false;
        TellCaptureState(session_.MainWindow(), ModeRecording, LoadText(ID_VEXT_RECORD));
    }
    int32_t first = 0, last = 0;
    // One message a frame: the line is rewritten only when the range moved.
    if (frameIndex_ && frameIndex_->GetRange(kUnitNative, &first, &last) && shownRange_ != std::pair(first, last)) {
        shownRange_ = std::pair(first, last);
        controls_.SetText(IDC_VEXT_STATUS, RecordingStateText(first, last));
    }
}

void RecordingModes::UpdateRateDependent() {
    int32_t period = 1;
    // An unreadable period counts as 1 µs, giving 200000 + 5.
    if (!frameRate_ || !frameRate_->GetValue(kUnitPeriod, &period)) period = 1;
    IOvSystem* system = session_.OpenSystem();
    // The value is written only while the acquisition lock is held, and the lock is released right
    // after.
    if (!framePosition_ || !system || !system->LockAcquisition()) return;
    framePosition_->SetValue(kUnitNative, RateDependentValue(period));
    system->UnlockAcquisition();
}

void RecordingModes::UpdateAvailableFrames() {
    int32_t total = 0, second = 0;
    // An unreadable total leaves the line as it was; an unreadable rate counts as 1 fps and an
    // unreadable multiplier as 0, which shows 0 frames.
    if (!totalFrames_ || !totalFrames_->GetInfoValue(&total, &second)) return;
    int32_t fps = 1, multiplier = 0;
    if (!frameRate_ || !frameRate_->GetValue(kUnitFramesPerSecond, &fps)) fps = 1;
    if (!multiplier_ || !multiplier_->GetValue(kUnitNative, &multiplier)) multiplier = 0;
    controls_.SetText(IDC_VEXT_STATUS, AvailableFramesText(total, multiplier, fps));
}

bool RecordingModes::ExternallyTriggered() {
    int32_t sync = 0;
    // An unreadable sync mode counts as not externally triggered.
    return syncMode_ && syncMode_->GetValue(&sync) && (sync == kSyncExternal || sync == kSyncRecordOnEdge);
}

int32_t RecordingModes::FilmFrames() {
    int32_t perPartition = 0, film = 0;
    // The second info value is the film's frame count; -1 when the option is missing or
    // unreadable.
    return totalFrames_ && totalFrames_->GetInfoValue(&perPartition, &film) ? film : -1;
}

void RecordingModes::OptionChanged(uint32_t id) {
    // Only these options change the background and the frame counts; the rate-dependent value is
    // rewritten for a frame-rate change only.
    if (id != kFrameRate && id != kRegion && id != kVextGain && id != kPretrigger && id != kRateDependent) return;
    background_.SettingChanged();
    if (id == kFrameRate) UpdateRateDependent();
    UpdateAvailableFrames();
}

}  // namespace AppGui::VextPanel
