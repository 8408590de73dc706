/*
 * Serves the VEXT input's readout from the parts queued in the camera memory, one part per DMA
 * transfer. A frame is rendered with shift 6, given its scene event, packed into four parts and
 * summed once, then cached in the Input (samples, packedParts, packedSums, packedFrame), so the
 * four parts of one readout reuse that work. vextBeginBlock records the head part's attributes
 * when a block opens. vextCompleteDma records them again, copies the part into the buffer and only
 * then removes it from the queue. While vextNoData is set, nothing is ready and nothing is copied.
 */
#include "vext_input.h"

#include <algorithm>

#include "errors.h"
#include "system.h"
#include "vext_packing.h"

namespace ovsim {
namespace {

uint64_t partBytesOf(const VextFrame& frame) {
    return vextPartBytes(uint64_t(frame.config.roi.width) * uint64_t(frame.config.roi.height));
}

// timeUs is not compared, so two descriptions that differ only in exposure time reuse the cached
// pixels.
bool sameFrame(const VextFrame& a, const VextFrame& b) {
    return a.number == b.number && a.seed == b.seed && a.config == b.config && a.filmIndex == b.filmIndex &&
           a.event == b.event;
}

// Renders and packs the frame once for all four parts of a readout.
void pack(Input& input, const VextFrame& frame) {
    if (input.packedFrame && sameFrame(*input.packedFrame, frame)) return;
    const uint64_t pixels = uint64_t(frame.config.roi.width) * uint64_t(frame.config.roi.height);
    const uint64_t partBytes = partBytesOf(frame);
    // The cache is marked empty before the buffers change, so if a resize throws, stale contents
    // are never taken for this frame.
    input.packedFrame.reset();
    input.samples.resize(pixels);
    renderSamplesInto(frame.config, frame.number, frame.seed, 6, input.samples.data());
    addVextEvent(frame.event, frame.filmIndex, frame.config, 6, input.samples.data());
    input.packedParts.resize(4 * partBytes);
    uint8_t* parts[4];
    for (uint32_t part = 0; part < 4; ++part) parts[part] = input.packedParts.data() + part * partBytes;
    packVextFrame(input.samples.data(), pixels, parts);
    // Each part's sum is kept here, so recordAttributes can report the selected part's sum without
    // packing again.
    for (uint32_t part = 0; part < 4; ++part) input.packedSums[part] = byteSum(parts[part], partBytes);
    input.packedFrame = frame;
}

void recordAttributes(Input& input, const System& system, const VextFrame& frame, uint32_t part) {
    pack(input, frame);
    input.last = {frame.number, frame.timeUs, system.sensorTemperature(), input.packedSums[part]};
}

}  // namespace

uint64_t vextReadyAmount(Input&, System& system) {
    if (simModes().vextNoData) return 0;
    const auto head = vextQueueHead(system);
    // The amount ready is one part's size, not a whole frame's, since each transfer carries a
    // single part.
    return head ? partBytesOf(head->second) : 0;
}

void vextBeginBlock(Input& input, System& system) {
    input.blockOpen = true;
    if (simModes().vextNoData) return;
    // With no head part, input.last keeps the attributes of the previous part.
    if (const auto head = vextQueueHead(system)) recordAttributes(input, system, head->second, head->first);
}

bool vextCompleteDma(Input& input, System& system, uint8_t* buffer, uint64_t size) {
    if (simModes().vextNoData) return false;
    const auto head = vextQueueHead(system);
    if (!head) return false;
    const auto& [part, frame] = *head;
    const uint64_t partBytes = partBytesOf(frame);
    // A larger buffer is accepted; only partBytes bytes are written and the rest is left as it
    // was.
    if (size < partBytes)
        OV_FAIL(kErrBufferTooSmall, 0,
                "контекст " + std::to_string(size) + " байт, часть кадра требует " + std::to_string(partBytes));
    recordAttributes(input, system, frame, part);
    const uint8_t* bytes = input.packedParts.data() + part * partBytes;
    std::copy(bytes, bytes + partBytes, buffer);
    // The head is removed only after the copy, so a buffer that is too small leaves the part
    // queued for another try.
    vextTakeQueueHead(system);
    return true;
}

}  // namespace ovsim
