/*
 * Draws a film's activity trace in a strip beside the frame slider and turns mouse input there
 * into notifications for the parent. SetSpan, SetTrace, SetThreshold and SetMarks store state and
 * invalidate; WM_PAINT draws it all into a memory bitmap through Paint. XOfFrame/FrameAt and
 * YOfChange/ChangeAt are paired linear and logarithmic mappings that share the span, the trace's
 * frame range and Top(). Clicks and threshold drags end in Tell, which reports them with
 * WM_COMMAND codes.
 */
#include "AppGui/VextControlPanel/ActivityStrip.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace AppGui::VextPanel {

namespace {

constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr COLORREF kFragment = RGB(222, 232, 246);
constexpr COLORREF kChange = RGB(40, 40, 40);
constexpr COLORREF kThreshold = RGB(220, 40, 40);
constexpr COLORREF kCurrent = RGB(30, 90, 220);
constexpr COLORREF kTrigger = RGB(20, 150, 60);
// Pixels above and below the threshold line that take hold of it.
constexpr int kGrip = 3;
// The curve keeps this many pixels free above and below.
constexpr int kMargin = 2;

// Each call makes its own pen and selects the old object back before deleting the pen, so the DC
// is left as it was found.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int style = PS_SOLID) {
    HPEN pen = CreatePen(style, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

WindowClassInfo ActivityStrip::ClassInfo() const {
    WindowClassInfo info;
    info.name = L"OvActivityStrip";
    info.background = nullptr;  // painted whole, without flicker
    return info;
}

void ActivityStrip::SetSpan(int firstX, int lastX) {
    // Unchanged spans skip the repaint; the slider may report the same place often.
    if (firstX == firstX_ && lastX == lastX_) return;
    firstX_ = firstX;
    lastX_ = lastX;
    InvalidateRect(Handle(), nullptr, FALSE);
}

void ActivityStrip::SetTrace(Kernels::ActivityTrace trace) {
    trace_ = std::move(trace);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void ActivityStrip::SetThreshold(double threshold) {
    threshold_ = threshold;
    InvalidateRect(Handle(), nullptr, FALSE);
}

void ActivityStrip::SetMarks(const Marks& marks) {
    // Marks are compared with the defaulted ==, so a repeated update does not repaint.
    if (marks == marks_) return;
    marks_ = marks;
    InvalidateRect(Handle(), nullptr, FALSE);
}

int ActivityStrip::XOfFrame(int32_t frame) const {
    const int32_t first = trace_.First(), last = trace_.Last();
    // An empty or one-frame trace has no span to divide, so every frame maps to firstX_.
    if (last <= first) return firstX_;
    // Example: frames 0..100 over x 10..210 put frame 50 at 10 + 50*200/100 = 110.
    return firstX_ + int(std::lround(double(frame - first) * (lastX_ - firstX_) / double(last - first)));
}

int32_t ActivityStrip::FrameAt(int x) const {
    const int32_t first = trace_.First(), last = trace_.Last();
    if (last <= first || lastX_ <= firstX_) return first;
    const double at = first + double(x - firstX_) * (last - first) / double(lastX_ - firstX_);
    // This is the inverse of XOfFrame, clamped to the trace: with the example above, x 110 gives
    // frame 50 and any x past 210 gives 100.
    return int32_t(std::clamp<double>(std::lround(at), first, last));
}

double ActivityStrip::Top() const {
    if (heldTop_) return *heldTop_;
    const auto largest = trace_.LargestChange();
    // The scale reaches 10% above the larger of the biggest change and the threshold; for example,
    // 40 and 20 give 44. When both are 0, 1.0 is used so log1p(Top()) is never 0 as a divisor.
    const double top = std::max(largest ? largest->second : 0.0, threshold_) * 1.1;
    return top > 0 ? top : 1.0;
}

int ActivityStrip::YOfChange(double change) const {
    RECT area{};
    GetClientRect(Handle(), &area);
    const int height = std::max<int>(area.bottom - 2 * kMargin, 1);
    // log1p keeps 0 at the bottom and compresses large changes. With a 54-pixel client (height 50)
    // and Top 44, change 44 gives y 2 and change 0 gives y 52; negative changes count as 0.
    const double share = std::log1p(std::max(change, 0.0)) / std::log1p(Top());
    return area.bottom - kMargin - int(std::lround(std::clamp(share, 0.0, 1.0) * height));
}

double ActivityStrip::ChangeAt(int y) const {
    RECT area{};
    GetClientRect(Handle(), &area);
    const int height = std::max<int>(area.bottom - 2 * kMargin, 1);
    const double share = std::clamp(double(area.bottom - kMargin - y) / height, 0.0, 1.0);
    // expm1 undoes the log1p of YOfChange, so a dragged y turns back into a change on the same
    // scale.
    return std::expm1(share * std::log1p(Top()));
}

void ActivityStrip::Paint(HDC dc, const RECT& area) {
    HBRUSH background = CreateSolidBrush(kBackground);
    FillRect(dc, &area, background);
    DeleteObject(background);
    if (trace_.Empty()) return;
    // The default marks (last -1, first 0) draw no fragment. The rectangle is widened so a
    // one-frame fragment still shows as a 3-pixel band.
    if (marks_.fragmentLast >= marks_.fragmentFirst) {
        RECT fragment{XOfFrame(marks_.fragmentFirst) - 1, area.top, XOfFrame(marks_.fragmentLast) + 2, area.bottom};
        HBRUSH brush = CreateSolidBrush(kFragment);
        FillRect(dc, &fragment, brush);
        DeleteObject(brush);
    }
    // The threshold under the curve: the usual change often runs close to it.
    if (threshold_ > 0) {
        const int y = YOfChange(threshold_);
        Line(dc, area.left, y, area.right, y, kThreshold, PS_DOT);
    }
    // Per pixel column the largest change of the frames measured in it.
    const int left = std::max<int>(area.left, std::min(firstX_, lastX_));
    const int right = std::min<int>(area.right - 1, std::max(firstX_, lastX_));
    std::vector<std::optional<double>> columns(size_t(std::max(right - left + 1, 0)));
    for (int32_t frame = trace_.First(); frame <= trace_.Last(); ++frame) {
        const int x = XOfFrame(frame);
        if (!trace_.Known(frame) || x < left || x > right) continue;
        std::optional<double>& column = columns[size_t(x - left)];
        // Several frames can fall into one column, and the column keeps the largest change; frames
        // not yet measured leave gaps that the line spans.
        column = std::max(column.value_or(0.0), trace_.At(frame).change);
    }
    std::vector<POINT> curve;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i]) curve.push_back({left + int(i), YOfChange(*columns[i])});
    if (!curve.empty()) {
        HPEN pen = CreatePen(PS_SOLID, 1, kChange);
        HGDIOBJ old = SelectObject(dc, pen);
        // Polyline needs two points, so a single measured column is drawn as a 1-pixel segment.
        if (curve.size() == 1) curve.push_back({curve[0].x + 1, curve[0].y});
        Polyline(dc, curve.data(), int(curve.size()));
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    if (marks_.trigger) {
        const int x = XOfFrame(*marks_.trigger);
        Line(dc, x, area.top, x, area.bottom, kTrigger, PS_DASH);
    }
    // The current frame is drawn last, on top of the curve and the trigger line.
    const int x = XOfFrame(marks_.current);
    Line(dc, x, area.top, x, area.bottom, kCurrent);
}

void ActivityStrip::Tell(UINT code) {
    HWND parent = GetParent(Handle());
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Handle()), code), reinterpret_cast<LPARAM>(Handle()));
}

bool ActivityStrip::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND:
            // Returning 1 skips erasing; WM_PAINT covers the whole client area, so erasing first
            // would only flicker.
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(Handle(), &paint);
            RECT area{};
            GetClientRect(Handle(), &area);
            // Drawn off screen, then copied: the strip is redrawn often while the trace fills in.
            HDC memory = CreateCompatibleDC(dc);
            // The bitmap is at least 1x1 so a zero-sized client still gets a valid bitmap.
            HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<int>(area.right, 1), std::max<int>(area.bottom, 1));
            HGDIOBJ old = SelectObject(memory, bitmap);
            Paint(memory, area);
            BitBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
            EndPaint(Handle(), &paint);
            result = 0;
            return true;
        }
        case WM_LBUTTONDOWN: {
            if (trace_.Empty()) break;
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            // A press within kGrip pixels of the threshold line starts a drag. Top is frozen so
            // the scale does not change under the mouse while the threshold moves.
            if (threshold_ > 0 && std::abs(y - YOfChange(threshold_)) <= kGrip) {
                dragging_ = true;
                heldTop_ = Top();
                SetCapture(Handle());
            } else {
                clicked_ = FrameAt(x);
                Tell(kFrameClicked);
            }
            result = 0;
            return true;
        }
        case WM_MOUSEMOVE:
            if (!dragging_) break;
            // The line follows the mouse, but the parent is told only when the drag ends.
            SetThreshold(ChangeAt(GET_Y_LPARAM(lParam)));
            result = 0;
            return true;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (!dragging_) break;
            dragging_ = false;
            // When capture is lost, the drag ends without reading a new y; the capture is already
            // gone, so there is nothing to release. The parent is still told, with the last
            // threshold set.
            if (message == WM_LBUTTONUP) {
                SetThreshold(ChangeAt(GET_Y_LPARAM(lParam)));
                ReleaseCapture();
            }
            heldTop_.reset();
            Tell(kThresholdMoved);
            result = 0;
            return true;
        default:
            break;
    }
    return Window::ProcessMessage(message, wParam, lParam, result);
}

}  // namespace AppGui::VextPanel
