#pragma once
// The strip along the frame slider that draws the film's activity trace: the
// change of every frame measured so far on a logarithmic scale (a line
// through the measured frames, so that the coarse first pass already shows
// the film's shape, and the usual change stays visible beside a flash), the
// fragment's bounds, the current frame, the trigger frame and the event
// threshold. A click shows that frame; the threshold line can be dragged up
// and down. Both are told to the parent as WM_COMMAND with the strip's id and
// the codes below; the parent then asks ClickedFrame() or Threshold().
#include <windows.h>

#include <cstdint>
#include <optional>

#include "AppGui/Framework/Window.h"
#include "Kernels/ActivityTrace.h"

namespace AppGui::VextPanel {

class ActivityStrip : public Window {
public:
    static constexpr UINT kFrameClicked = 1;
    static constexpr UINT kThresholdMoved = 2;

    struct Marks {
        int32_t current = 0;
        int32_t fragmentFirst = 0, fragmentLast = -1;
        std::optional<int32_t> trigger;
        bool operator==(const Marks&) const = default;
    };

    // Where the film's first and last frame lie in the strip (client x), as
    // the slider places its thumb for them.
    void SetSpan(int firstX, int lastX);
    void SetTrace(Kernels::ActivityTrace trace);
    void SetThreshold(double threshold);
    void SetMarks(const Marks& marks);

    const Kernels::ActivityTrace& Trace() const { return trace_; }
    double Threshold() const { return threshold_; }
    int32_t ClickedFrame() const { return clicked_; }
    // The strip's x of a frame and its y of a change (client coordinates).
    int XOfFrame(int32_t frame) const;
    int YOfChange(double change) const;

protected:
    WindowClassInfo ClassInfo() const override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Paint(HDC dc, const RECT& area);
    int32_t FrameAt(int x) const;
    double ChangeAt(int y) const;
    double Top() const;
    void Tell(UINT code);

    Kernels::ActivityTrace trace_;
    double threshold_ = 0;
    Marks marks_;
    int firstX_ = 0, lastX_ = 0;
    int32_t clicked_ = 0;
    bool dragging_ = false;
    // The scale is kept while the threshold is dragged, so the line follows the mouse.
    std::optional<double> heldTop_;
};

}  // namespace AppGui::VextPanel
