#pragma once
// Zoom levels of a zoom window (ZoomWindow.h) and the sizes they give. 100 is
// the natural size; the negative values are the fitting modes; any other
// value is a percentage. The program's captions and steps are in
// AppGui/ZoomSteps.h.
#include <windows.h>

namespace AppGui {

constexpr int kZoomNatural = 100;
constexpr int kZoomFitWhole = -75;  // the whole image visible
constexpr int kZoomFitWidth = -50;
constexpr int kZoomFitHeight = -25;
constexpr int kZoomMin = -75;
constexpr int kZoomMax = 800;

int ClampZoom(int zoom);

// The child's size for a zoom, from its natural size and the host's client size.
SIZE ZoomedSize(int zoom, SIZE natural, SIZE client);

// The zoom of one host: the level and the natural size taken whenever a new
// level is set while the zoom is 100.
class ZoomState {
public:
    int Zoom() const { return zoom_; }
    SIZE Natural() const { return natural_; }
    // Sets the zoom and returns the child's new size. `current` is the
    // child's size now, `client` the host's client size.
    SIZE Apply(int zoom, SIZE current, SIZE client);

private:
    int zoom_ = kZoomNatural;
    SIZE natural_{0, 0};
};

}  // namespace AppGui
