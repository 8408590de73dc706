/*
 * Computes where the bar sits and where the two panes go around it, and draws and tracks a drag.
 * wanted_ and basis_ hold the position as it was set or dragged, together with the extent it was
 * meant for. Each Layout scales that position to the current extent and stores the result in
 * position_. BeginDrag draws an inverted ghost bar, DragTo moves it, and EndDrag removes it and
 * makes its place the new wanted position for the current extent.
 */
#include "Splitter.h"

#include <algorithm>
#include <cstdint>

#include "HalftoneBar.h"

namespace AppGui {

SplitterBar::SplitterBar(bool vertical) : vertical_(vertical) {}

int SplitterBar::Thickness() const { return 2 * GetSystemMetrics(vertical_ ? SM_CXEDGE : SM_CYEDGE); }

void SplitterBar::SetPosition(int position) {
    // A basis of 0 makes the next Layout take its own extent as the one this position belongs to.
    position_ = wanted_ = std::max(0, position);
    basis_ = 0;
}

SIZE SplitterBar::ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

RECT SplitterBar::BarRectAt(int position, SIZE client) const {
    const int thickness = Thickness();
    return vertical_ ? RECT{position, 0, position + thickness, client.cy}
                     : RECT{0, position, client.cx, position + thickness};
}

RECT SplitterBar::BarRect(SIZE client) const { return BarRectAt(position_, client); }

SplitLayout SplitterBar::Layout(SIZE client) {
    const int extent = Extent(client);
    const int thickness = Thickness();
    // The first layout after SetPosition adopts its extent as the basis, so at that size the bar
    // lands exactly where it was set.
    if (basis_ == 0 && extent > 0) basis_ = extent;
    position_ = wanted_;
    if (basis_ > 0 && extent > 0 && extent != basis_) {
        const bool collapsed = wanted_ + thickness >= basis_;
        // Example: wanted_ 300 on a basis of 1000 and a new extent of 600 gives (300*600+500)/1000
        // = 180, rounded to nearest, with a 64-bit product. If the bar's far edge reached the
        // basis end (the second pane collapsed), the bar goes to the new end instead.
        position_ = collapsed ? extent : int((int64_t(wanted_) * extent + basis_ / 2) / basis_);
    }
    if (extent < position_ + thickness) {
        // Towards 0 only: a bar that is already nearer stays.
        position_ = std::min(position_, std::max(1, extent - thickness));
    }
    const int farEdge = position_ + thickness;
    // secondEnd never falls below the bar's far edge, so when the bar reaches the end the second
    // pane's rectangle is empty rather than inverted.
    const int secondEnd = std::max(farEdge, extent);
    SplitLayout layout{};
    if (vertical_) {
        layout.first = RECT{0, 0, position_, client.cy};
        layout.second = RECT{farEdge, 0, secondEnd, client.cy};
    } else {
        layout.first = RECT{0, 0, client.cx, position_};
        layout.second = RECT{0, farEdge, client.cx, secondEnd};
    }
    layout.bar = BarRectAt(position_, client);
    return layout;
}

void SplitterBar::BeginDrag(HWND window, POINT point) {
    if (dragging_) return;
    dragging_ = true;
    ghost_ = position_;
    // grabOffset_ keeps the point where the bar was grabbed under the cursor, so the bar does not
    // jump to the cursor.
    grabOffset_ = Along(point) - position_;
    InvertHalftoneRect(window, BarRectAt(ghost_, ClientSize(window)));
    SetCapture(window);
}

void SplitterBar::DragTo(HWND window, POINT point) {
    if (!dragging_) return;
    const SIZE client = ClientSize(window);
    const int last = std::max(1, Extent(client) - Thickness());
    const int next = std::clamp(Along(point) - grabOffset_, 1, last);
    if (next == ghost_) return;
    // The old ghost is drawn again at its place to remove it before the new one is drawn, the same
    // way EndDrag removes it.
    InvertHalftoneRect(window, BarRectAt(ghost_, client));
    ghost_ = next;
    InvertHalftoneRect(window, BarRectAt(ghost_, client));
}

bool SplitterBar::EndDrag(HWND window) {
    if (!dragging_) return false;
    dragging_ = false;
    const SIZE client = ClientSize(window);
    InvertHalftoneRect(window, BarRectAt(ghost_, client));
    position_ = wanted_ = ghost_;
    // The dragged place belongs to the extent it was dragged in, so later layouts scale it from
    // there.
    basis_ = Extent(client);
    return true;
}

}  // namespace AppGui
