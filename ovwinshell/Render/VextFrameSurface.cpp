/*
 * Draws frames for VEXT systems by handing both pixel conversion and display whites to the
 * process-wide ImageProcessor, together with the surface memory, pitch, bit depth and size.
 */
#include "VextFrameSurface.h"

#include "Render/ImageProcessor.h"

namespace Render {

VextFrameSurface::VextFrameSurface(HWND window, DllModule::Lib3Wrapper::OvTypeLib::IOvSystem* openSystem)
    : FrameSurface(window, openSystem) {}

bool VextFrameSurface::DrawLocked(const uint16_t* samples, uint32_t width, uint32_t height, uint32_t layout) {
    // The processor clips to the image; a negative position draws nothing.
    return ImageProcessor::Instance().Render8(
        region_.x, region_.y, width, height, static_cast<uint8_t*>(desc_.lpSurface), desc_.lPitch,
        desc_.ddpfPixelFormat.dwRGBBitCount, samples, layout, desc_.dwWidth, desc_.dwHeight);
}

// The surface's own gain shift plays no part in the whites here.
void VextFrameSurface::DisplayWhites(uint32_t layout, uint16_t white[3]) {
    ImageProcessor::Instance().DisplayWhites(layout, white);
}

}  // namespace Render
