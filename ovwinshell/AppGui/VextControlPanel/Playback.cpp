/*
 * Drives the renderer's playback of a recorded film and keeps the panel's controls in step with
 * it. Frames are fetched and redrawn through the renderer, the frame slider spans the film's first
 * to last frame, and the shared state_.paused records whether the renderer was last told to run or
 * to pause; Step and PauseWorker act on it. StartFilm sets the slider range and the trigger clock
 * that stepping and the frame-time text then use, and Leave empties and disables the controls
 * again.
 */
#include "AppGui/VextControlPanel/Playback.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "AppGui/FailureReport.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/VextControlPanel/PanelLogic.h"
#include "Render/PrivateRenderer.h"

namespace AppGui::VextPanel {

void Playback::Init() {
    HWND speed = controls_.Item(IDC_VEXT_SPEED);
    // Position 3 is SpeedForSlider's slot for 1.0, matching the speed set below, and gets the one
    // tick mark.
    SendMessageW(speed, TBM_SETRANGE, FALSE, MAKELPARAM(1, 5));
    SendMessageW(speed, TBM_SETTIC, 0, 3);
    SendMessageW(speed, TBM_SETPOS, TRUE, 3);
    renderer_.SetPlaybackSpeed(1.0);
    ResetControls();
}

void Playback::StartFilm(int32_t first, int32_t last, const FilmClock& clock) {
    clock_ = clock;
    int32_t index = first;
    uint32_t layout = 0;
    // The first frame is redrawn only if it could be fetched; the controls are set up either way.
    if (renderer_.FetchFrame(&index, &layout)) renderer_.Redraw();
    controls_.SetSliderRange(first, last);
    // Outside the range first ... last the trackbar puts the thumb at the nearer end.
    controls_.SetSliderPosition(0);
    controls_.Show(IDC_VEXT_STATUS, false);
    controls_.EnableFilmControls(true);
    controls_.SetInt(IDC_VEXT_FIRST, first);
    controls_.SetInt(IDC_VEXT_LAST, last);
    ShowFrameNumber(first);
    // The worker was stopped for the film's end: playback starts with Play.
    state_.paused = true;
}

void Playback::Leave() {
    state_.paused = true;
    ResetControls();
    controls_.EnableFilmControls(false);
    controls_.Show(IDC_VEXT_STATUS, true);
}

void Playback::ResetControls() {
    controls_.SetSliderRange(0, 1);
    controls_.SetSliderPosition(0);
    for (int id : {IDC_VEXT_FIRST, IDC_VEXT_LAST, IDC_VEXT_FRAME_NUMBER, IDC_VEXT_TRIGGER_TIME})
        controls_.SetText(id, L"");
}

void Playback::Play(bool forwards) {
    const double speed = renderer_.GetPlaybackSpeed();
    // Only the direction is flipped and the magnitude is kept: speed -2 with Play(true) becomes 2.
    if (forwards ? speed < 0 : speed > 0) renderer_.SetPlaybackSpeed(-speed);
    // Run is sent only from a pause, so pressing Play while playing only changes the direction.
    if (state_.paused) {
        renderer_.SendCommand(Render::CommandRun);
        state_.paused = false;
    }
}

void Playback::Pause() {
    renderer_.SendCommand(Render::CommandPause);
    state_.paused = true;
}

// Pause is not sent again when the worker is already paused.
void Playback::PauseWorker() {
    if (!state_.paused) Pause();
}

bool Playback::Show(int32_t* index) {
    uint32_t layout = 0;
    // When the frame cannot be fetched nothing is redrawn and the callers leave the slider and the
    // number as they were.
    if (!renderer_.FetchFrame(index, &layout)) return false;
    renderer_.Redraw();
    return true;
}

void Playback::Step(int step) {
    // Steps only while paused; the frame comes from the number box, so +1 on the last frame wraps
    // to the slider's minimum.
    if (!state_.paused) return;
    int32_t index =
        SteppedFrame(controls_.Int(IDC_VEXT_FRAME_NUMBER), step, controls_.SliderMinimum(), controls_.SliderMaximum());
    if (!Show(&index)) return;
    controls_.SetSliderPosition(index);
    ShowFrameNumber(index);
}

void Playback::FrameSliderMoved() {
    // The slider's own position is clamped to its range before the frame is fetched.
    const int32_t position =
        std::clamp(controls_.SliderPosition(), controls_.SliderMinimum(), controls_.SliderMaximum());
    int32_t index = position;
    if (!Show(&index)) return;
    ShowFrameNumber(position);
}

void Playback::GoTo(int32_t index) {
    PauseWorker();
    // The slider is moved first so that FrameSliderMoved reads the new position.
    controls_.SetSliderPosition(index);
    FrameSliderMoved();
}

void Playback::SpeedSliderMoved() {
    const int position = int(SendMessageW(controls_.Item(IDC_VEXT_SPEED), TBM_GETPOS, 0, 0));
    // The new magnitude keeps the direction of the speed currently playing.
    renderer_.SetPlaybackSpeed(SpeedForSlider(position, renderer_.GetPlaybackSpeed()));
}

void Playback::SetFragmentEnd(bool first) {
    const int32_t position = controls_.SliderPosition();
    // Keeps the fragment ordered: with the slider at 50 and last at 40, first becomes 40, never
    // above last.
    if (first)
        controls_.SetInt(IDC_VEXT_FIRST, std::min(position, controls_.Int(IDC_VEXT_LAST)));
    else
        controls_.SetInt(IDC_VEXT_LAST, std::max(position, controls_.Int(IDC_VEXT_FIRST)));
}

void Playback::ShowFrame(int32_t index) {
    ShowFrameNumber(index);
    controls_.SetSliderPosition(index);
}

void Playback::ShowFrameNumber(int32_t index) {
    controls_.SetText(IDC_VEXT_FRAME_NUMBER, std::to_wstring(uint32_t(index)));
    // Without a known frame rate the time text is emptied; otherwise the resource text is chosen
    // by the unit of the number.
    const TriggerTime time = TimeFromTrigger(clock_, index);
    controls_.SetText(IDC_VEXT_TRIGGER_TIME,
                      time.number.empty()
                          ? std::wstring()
                          : FillIn(LoadText(time.milliseconds ? IDS_VEXT_TIME_MS : IDS_VEXT_TIME_US), {time.number}));
}

}  // namespace AppGui::VextPanel
