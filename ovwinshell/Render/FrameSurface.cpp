/*
 * Draws camera frames into a surface that grows to the largest frame seen, placing each frame at
 * its region position. Draw runs BeginFrame, which may ask the window for a new surface or hold
 * back the first frame after a region change. It then locks the surface, lets the subclass convert
 * the samples, may recolour saturated pixels, and paints the grey field around the frame.
 * PlaceFrame and FillField cut the frame at the surface's edge the same way, so the field meets
 * the frame.
 */
#include "FrameSurface.h"

#include <algorithm>

#include "Kernels/Saturation.h"
#include "Lib3Wrapper/OvTypeLib/IOvEnum.h"
#include "Render/RenderMessages.h"

namespace Render {

using namespace DllModule::Lib3Wrapper::OvTypeLib;

namespace {

// The first option with the kRegion id decides, and it is used only when it is a rectangle option.
IOvRectOption* FindRegionOption(IOvSystem* system) {
    if (!system) return nullptr;
    IOvEnum* options = nullptr;
    if (!system->GetOptions(&options) || !options) return nullptr;
    void* item = nullptr;
    for (bool more = options->First(nullptr, nullptr, &item); more; more = options->Next(nullptr, nullptr, &item)) {
        auto* option = static_cast<IOvOption*>(item);
        if (!option || option->GetId() != DllModule::Lib3Wrapper::OvTypeLib::OptionIds::kRegion) continue;
        return option->GetKind() == OptionKindRect ? option->AsRect() : nullptr;
    }
    return nullptr;
}

}  // namespace

FrameSurface::FrameSurface(HWND window, IOvSystem* openSystem)
    : Surface(window), regionOption_(FindRegionOption(openSystem)) {
    if (!regionOption_) return;
    RegionRect max;
    // Without a maximum rectangle, the maximum size starts at 0 and grows with the frames.
    if (regionOption_->GetMaxRect(&max.x, &max.y, &max.width, &max.height)) {
        maxWidth_ = uint32_t(max.width);
        maxHeight_ = uint32_t(max.height);
    }
    RegionRect current;
    if (regionOption_->GetRect(&current.x, &current.y, &current.width, &current.height)) region_ = current;
}

bool FrameSurface::Draw(const uint16_t* samples, uint32_t width, uint32_t height, uint32_t layout) {
    switch (BeginFrame(width, height)) {
        case FrameStep::Skip:
            return false;
        case FrameStep::Repaint:
            return true;
        case FrameStep::Draw:
            break;
    }
    // A surface that cannot be locked still counts as shown: it is filled grey.
    if (!Lock()) {
        Fill(kFrameFieldColour);
        return true;
    }
    // Marks go only over a frame that was drawn, while the image is still locked.
    const bool drawn = samples && DrawLocked(samples, width, height, layout);
    if (drawn && saturation_.on) MarkSaturation(samples, width, height, layout);
    Unlock();
    FillField(width, height, drawn);
    return true;
}

namespace {

// A COLORREF keeps red in its lowest byte, while this word puts red highest, so
// kSensorSaturatedColour 0x0000FF becomes 0xFF0000.
uint32_t BgrWord(COLORREF colour) { return GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour); }

}  // namespace

void FrameSurface::MarkSaturation(const uint16_t* samples, uint32_t width, uint32_t height, uint32_t layout) {
    const Placement place = PlaceFrame(width, height);
    if (!place.pixels) return;
    Kernels::SaturationLevels levels;
    levels.sensorTop = saturation_.sensorTop;
    DisplayWhites(layout, levels.white);
    Kernels::MarkSaturation(samples, width, layout, levels,
                            {BgrWord(kSensorSaturatedColour), BgrWord(kDisplayClippedColour)}, place.columns,
                            place.rows, {place.pixels, desc_.lPitch, desc_.ddpfPixelFormat.dwRGBBitCount / 8});
}

FrameSurface::FrameStep FrameSurface::BeginFrame(uint32_t width, uint32_t height) {
    // The maximum only grows, so a later, smaller frame keeps the surface at the largest size.
    if (width > maxWidth_) maxWidth_ = width;
    if (height > maxHeight_) maxHeight_ = height;

    if (width_ != maxWidth_ || height_ != maxHeight_) {
        // Width goes in the low 16 bits and height in the high: 1280 x 1024 gives 0x04000500.
        const WPARAM size = WPARAM((maxHeight_ & 0xFFFF) << 16 | (maxWidth_ & 0xFFFF));
        SendNotifyMessageW(window_, UWM_FRAME_SIZE, size, reinterpret_cast<LPARAM>(static_cast<Surface*>(this)));
        return FrameStep::Skip;
    }

    // Without a region option, the region is the whole surface at 0, 0.
    RegionRect current{0, 0, int32_t(maxWidth_), int32_t(maxHeight_)};
    if (regionOption_ && !regionOption_->GetRect(&current.x, &current.y, &current.width, &current.height))
        return FrameStep::Skip;
    if (!(current == region_)) {
        region_ = current;  // the first frame after a region change is not drawn
        return FrameStep::Repaint;
    }
    return FrameStep::Draw;
}

FrameSurface::Placement FrameSurface::PlaceFrame(uint32_t width, uint32_t height) const {
    Placement place;
    const DWORD bits = desc_.ddpfPixelFormat.dwRGBBitCount;
    if (!desc_.lpSurface || region_.x < 0 || region_.y < 0) return place;
    const uint32_t x = uint32_t(region_.x), y = uint32_t(region_.y);
    if (x >= desc_.dwWidth || y >= desc_.dwHeight) return place;
    // Frames larger than the image left of or below their position are cut.
    place.columns = width < desc_.dwWidth - x ? width : desc_.dwWidth - x;
    place.rows = height < desc_.dwHeight - y ? height : desc_.dwHeight - y;
    // Row y times the pitch, plus x times the bytes per pixel: x 100 at 32 bits is 400 bytes into
    // the row.
    place.pixels = static_cast<uint8_t*>(desc_.lpSurface) + ptrdiff_t(y) * desc_.lPitch + ptrdiff_t(x) * (bits / 8);
    return place;
}

void FrameSurface::FillField(uint32_t width, uint32_t height, bool drawn) {
    const LONG surfaceWidth = LONG(width_), surfaceHeight = LONG(height_);
    const bool inside = region_.x >= 0 && region_.y >= 0 && region_.x < surfaceWidth && region_.y < surfaceHeight;
    if (!drawn || !inside || width == 0 || height == 0) {
        Fill(kFrameFieldColour);
        return;
    }
    // The frame as PlaceFrame cuts it: from its position to its size or the surface's edge.
    const LONG left = region_.x, top = region_.y;
    // The sums are in 64 bits so that left plus width cannot overflow; left 1000 and width 400 on
    // a surface 1280 wide give right 1280.
    const LONG right = LONG(std::min<int64_t>(int64_t(left) + width, surfaceWidth));
    const LONG bottom = LONG(std::min<int64_t>(int64_t(top) + height, surfaceHeight));
    // The top and bottom bands span the full width, and the left and right bands only the frame's
    // rows, so no pixel is filled twice.
    const RECT around[] = {{0, 0, surfaceWidth, top},
                           {0, bottom, surfaceWidth, surfaceHeight},
                           {0, top, left, bottom},
                           {right, top, surfaceWidth, bottom}};
    for (const RECT& area : around)
        if (area.left < area.right && area.top < area.bottom) FillArea(kFrameFieldColour, area);
}

}  // namespace Render
