#pragma once
// One frame read from a data transfer. A successful Acquire takes the
// transfer's acquisition lock and only the matching GetFrame releases it, so
// the two never go apart: this object makes both calls and hands out the
// frame's samples, size and layout. Header only: the source filter uses it too.
#include <cstdint>

#include "IOvDataTransfer.h"

namespace DllModule::Lib3Wrapper::OvTypeLib {

class FrameFetch {
public:
    struct NothingBetween {
        void operator()() const {}
    };

    // Fetches frame `index` (the transfer may deliver another one: Index()
    // says which). `between` runs after a successful Acquire and before
    // GetFrame: the caller takes there a lock it must hold from the frame on.
    template <class Between = NothingBetween>
    FrameFetch(IOvDataTransfer* transfer, int32_t index, Between&& between = {}) {
        if (!transfer || !transfer->Acquire(&index)) return;
        index_ = index;
        between();
        IOvFrame* frame = nullptr;
        if (!transfer->GetFrame(&frame, &layout_) || !frame) return;
        frame_ = frame;
        IOvFrameMemBuffer* buffer = nullptr;
        uint8_t* data = nullptr;
        if (!frame->GetCurrent(&buffer) || !buffer || !buffer->GetFormat(&width_, &height_, &bytesPerPixel_) ||
            !buffer->GetData(&data) || !data)
            return;
        buffer_ = buffer;
        samples_ = reinterpret_cast<const uint16_t*>(data);
    }
    FrameFetch(const FrameFetch&) = delete;
    FrameFetch& operator=(const FrameFetch&) = delete;

    // The transfer delivered a frame (whose samples may still be missing).
    bool Fetched() const { return frame_ != nullptr; }
    // The frame and its samples are there.
    bool HasSamples() const { return samples_ != nullptr; }

    int32_t Index() const { return index_; }
    IOvFrame* Frame() const { return frame_; }
    IOvFrameMemBuffer* Buffer() const { return buffer_; }
    uint32_t Layout() const { return layout_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    uint32_t BytesPerPixel() const { return bytesPerPixel_; }
    const uint16_t* Samples() const { return samples_; }

private:
    int32_t index_ = 0;
    IOvFrame* frame_ = nullptr;
    IOvFrameMemBuffer* buffer_ = nullptr;
    uint32_t layout_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t bytesPerPixel_ = 0;
    const uint16_t* samples_ = nullptr;
};

}  // namespace DllModule::Lib3Wrapper::OvTypeLib
