/*
 * Turns a zoom level into the child's size. The fitting modes scale the natural size to the client
 * and keep its aspect ratio; every other level is a percentage of it. ZoomState takes the natural
 * size only while the zoom is 100, so all later levels scale from that same size.
 */
#include "Zoom.h"

#include <algorithm>

namespace AppGui {

int ClampZoom(int zoom) { return std::clamp(zoom, kZoomMin, kZoomMax); }

SIZE ZoomedSize(int zoom, SIZE natural, SIZE client) {
    // A divisor of at least 1 keeps a zero natural size from dividing by zero.
    const long naturalWidth = std::max<long>(natural.cx, 1);
    const long naturalHeight = std::max<long>(natural.cy, 1);
    SIZE size{};
    switch (zoom) {
        case kZoomNatural:
            return natural;
        case kZoomFitWhole:
            size.cx = client.cx;
            size.cy = size.cx * natural.cy / naturalWidth;
            // Example: natural 800x600 in a 400x200 client. Fitting the width gives 400x300, which
            // is too tall, so the height decides: 800*200/600 = 266, giving 266x200.
            if (size.cy > client.cy) {
                size.cx = natural.cx * client.cy / naturalHeight;
                size.cy = client.cy;
            }
            return size;
        case kZoomFitWidth:
            size.cx = client.cx;
            size.cy = size.cx * natural.cy / naturalWidth;
            return size;
        case kZoomFitHeight:
            size.cy = client.cy;
            size.cx = natural.cx * size.cy / naturalHeight;
            return size;
        default:
            // Other negative levels are percentages too; a window has no negative size.
            size.cx = std::max<long>(zoom * natural.cx / 100, 0);
            size.cy = std::max<long>(zoom * natural.cy / 100, 0);
            return size;
    }
}

SIZE ZoomState::Apply(int zoom, SIZE current, SIZE client) {
    // Only at 100 is the child's current size its natural size; at any other zoom the stored size
    // is kept.
    if (zoom_ == kZoomNatural) natural_ = current;
    zoom_ = ClampZoom(zoom);
    return ZoomedSize(zoom_, natural_, client);
}

}  // namespace AppGui
