/*
 * Shows a film's activity trace in a strip under the frame slider and drives the event commands.
 * FilmStarted registers the tracer as a session user and starts measuring frames first to last on
 * the transfer. Progress then copies each partial trace into the strip and, until the user drags
 * it, recomputes the threshold. Follow copies the slider, fragment and trigger marks into the
 * strip. JumpToEvent and FragmentAroundEvent search the strip's trace with its threshold, moving
 * playback or rewriting the fragment edits. FilmGone and the destructor detach the tracer from the
 * transfer and the session.
 */
#include "AppGui/VextControlPanel/FilmActivity.h"

#include <commctrl.h>

#include <cwchar>
#include <string>

#include "AppGui/CameraSession.h"
#include "AppGui/FailureReport.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/VextControlPanel/Playback.h"

namespace AppGui::VextPanel {

namespace {

// These controls stay disabled until FilmStarted and are disabled again by FilmGone.
constexpr int kEventControls[] = {IDC_VEXT_EVENT_PREVIOUS, IDC_VEXT_EVENT_NEXT, IDC_VEXT_EVENT_MARGIN,
                                  IDC_VEXT_EVENT_FRAGMENT, IDC_VEXT_TRACE_AGAIN};
constexpr int32_t kDefaultMargin = 10;

// The rectangle of a child in its parent's client coordinates.
RECT ChildRect(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // Passing nullptr maps from screen coordinates. The RECT is handled as its two corner POINTs.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

FilmActivity::FilmActivity(PanelControls& controls, CameraSession& session, Render::PrivateRenderer& renderer,
                           Playback& playback)
    : controls_(controls), session_(session), playback_(playback), tracer_(renderer) {}

FilmActivity::~FilmActivity() {
    session_.RemoveUser(tracer_);
    tracer_.StopUsingTransfer();
}

void FilmActivity::Init() {
    HWND place = controls_.Item(IDC_VEXT_TRACE_PLACE);
    const RECT rect = ChildRect(place);
    // The strip takes the placeholder's rectangle. Layout then stretches it to the slider's width.
    strip_.CreateChild(controls_.Dialog(), IDC_VEXT_TRACE, &rect);
    controls_.SetInt(IDC_VEXT_EVENT_MARGIN, kDefaultMargin);
    for (int id : kEventControls) EnableWindow(controls_.Item(id), FALSE);
    Layout();
}

void FilmActivity::FilmStarted(int32_t first, int32_t last, std::optional<int32_t> trigger) {
    // A new film clears any dragged threshold, so Progress sets the threshold automatically again.
    trigger_ = trigger;
    manualThreshold_ = false;
    filmShown_ = true;
    strip_.SetThreshold(0);
    strip_.SetTrace(Kernels::ActivityTrace(first, last));
    for (int id : kEventControls) EnableWindow(controls_.Item(id), TRUE);
    Layout();
    Follow();
    // The tracer is added as a session user before Measure opens the transfer. Progress is
    // reported to the dialog.
    session_.AddUser(tracer_);
    tracer_.Measure(session_.OpenTransfer(), first, last, controls_.Dialog());
    ShowState();
}

void FilmActivity::Remeasure() {
    const Kernels::ActivityTrace& shown = strip_.Trace();
    // Does nothing when no film is shown or the trace is empty. Otherwise the shown range and the
    // stored trigger restart the measurement.
    if (filmShown_ && !shown.Empty()) FilmStarted(shown.First(), shown.Last(), trigger_);
}

void FilmActivity::FilmGone() {
    tracer_.StopUsingTransfer();
    session_.RemoveUser(tracer_);
    filmShown_ = false;
    strip_.SetTrace({});
    strip_.SetThreshold(0);
    for (int id : kEventControls) EnableWindow(controls_.Item(id), FALSE);
    controls_.SetText(IDC_VEXT_TRACE_STATE, L"");
}

void FilmActivity::Progress() {
    if (!filmShown_) return;
    strip_.SetTrace(tracer_.Trace());
    // A threshold the user dragged stays until the next FilmStarted.
    if (!manualThreshold_) strip_.SetThreshold(Kernels::AutomaticThreshold(strip_.Trace()));
    ShowState();
}

void FilmActivity::ShowState() {
    const Kernels::ActivityTrace& trace = strip_.Trace();
    if (trace.Empty()) return;
    if (!trace.Complete()) {
        // While measuring, the state shows known frames against the range's length. For example,
        // first 100 and last 199 give a total of 100.
        controls_.SetText(IDC_VEXT_TRACE_STATE, FillIn(LoadText(IDS_VEXT_TRACE_RUNNING),
                                                       {std::to_wstring(trace.KnownCount()),
                                                        std::to_wstring(trace.Last() - trace.First() + 1)}));
        return;
    }
    wchar_t threshold[32] = {};
    // The finished state shows the threshold rounded to a whole number, so 12.6 appears as 13.
    swprintf(threshold, 32, L"%.0f", strip_.Threshold());
    controls_.SetText(IDC_VEXT_TRACE_STATE, FillIn(LoadText(IDS_VEXT_TRACE_DONE), {threshold}));
}

void FilmActivity::Follow() {
    if (!filmShown_) return;
    ActivityStrip::Marks marks;
    marks.current = controls_.SliderPosition();
    marks.fragmentFirst = controls_.Int(IDC_VEXT_FIRST);
    marks.fragmentLast = controls_.Int(IDC_VEXT_LAST);
    marks.trigger = trigger_;
    strip_.SetMarks(marks);
}

void FilmActivity::StripCommand(UINT code) {
    if (code == ActivityStrip::kThresholdMoved) {
        manualThreshold_ = true;
        ShowState();
        return;
    }
    // A click on the strip moves playback only while the frame slider is enabled. Any other code
    // only refreshes the marks.
    if (code == ActivityStrip::kFrameClicked && IsWindowEnabled(controls_.Item(IDC_VEXT_FRAME_SLIDER)))
        playback_.GoTo(strip_.ClickedFrame());
    Follow();
}

void FilmActivity::JumpToEvent(bool forwards) {
    const int32_t from = controls_.SliderPosition();
    // The search starts at the slider's frame and uses the strip's current threshold. With no
    // event found, the frame stays put and the state line says so.
    const auto event = forwards ? Kernels::NextEvent(strip_.Trace(), from, strip_.Threshold())
                                : Kernels::PreviousEvent(strip_.Trace(), from, strip_.Threshold());
    if (!event) {
        controls_.SetText(IDC_VEXT_TRACE_STATE, LoadText(IDS_VEXT_NO_EVENT));
        return;
    }
    playback_.GoTo(*event);
    Follow();
}

void FilmActivity::FragmentAroundEvent() {
    const Kernels::ActivityTrace& trace = strip_.Trace();
    const int32_t at = controls_.SliderPosition();
    // The event the current frame belongs to, else the next one.
    auto event = Kernels::PreviousEvent(trace, at + 1, strip_.Threshold());
    if (!event) event = Kernels::NextEvent(trace, at, strip_.Threshold());
    if (!event) {
        controls_.SetText(IDC_VEXT_TRACE_STATE, LoadText(IDS_VEXT_NO_EVENT));
        return;
    }
    // The margin comes from its edit and the film's range from the slider's ends. The result
    // replaces the fragment edits that a save reads.
    const auto [first, last] = Kernels::FragmentAround(*event, controls_.Int(IDC_VEXT_EVENT_MARGIN),
                                                       controls_.SliderMinimum(), controls_.SliderMaximum());
    controls_.SetInt(IDC_VEXT_FIRST, first);
    controls_.SetInt(IDC_VEXT_LAST, last);
    Follow();
}

void FilmActivity::Layout() {
    HWND slider = controls_.Item(IDC_VEXT_FRAME_SLIDER);
    // Nothing happens until the strip is created and the slider exists.
    if (!strip_.Handle() || !slider) return;
    const RECT sliderRect = ChildRect(slider);
    const RECT stripRect = ChildRect(strip_.Handle());
    // The strip keeps its own top and height but takes the slider's left edge and width.
    MoveWindow(strip_.Handle(), sliderRect.left, stripRect.top, sliderRect.right - sliderRect.left,
               stripRect.bottom - stripRect.top, TRUE);
    // The thumb's centre at either end of the slider's channel.
    RECT channel{}, thumb{};
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // For example, a channel from 10 to 300 with an 11-pixel thumb gives half 5 and a span of 15
    // to 294.
    const int half = (thumb.right - thumb.left) / 2;
    strip_.SetSpan(channel.left + half, channel.right - half - 1);
}

}  // namespace AppGui::VextPanel
