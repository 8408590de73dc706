// Test controls (ovlib3_sim.h).
#include <algorithm>
#include <cstring>

#include "dma.h"
#include "errors.h"
#include "faults.h"
#include "header.h"
#include "input.h"
#include "ovlib3_sim.h"
#include "sim_state.h"
#include "system.h"

using namespace ovsim;

namespace {

// Test controls return plain codes and store no error data.
template <class Body>
OVRESULT controlResult(Body&& body) {
    // The lock covers the whole body; the body must not take it again, since libraryMutex is a
    // non-recursive std::mutex.
    std::lock_guard lock(libraryMutex());
    try {
        body();
        return 0;
    } catch (const SimError& error) {
        // Only the code of a SimError reaches the caller.
        return error.code;
    } catch (const std::bad_alloc&) {
        // A failed allocation during lookup or rendering returns kErrNoMemory.
        return kErrNoMemory;
    }
}

// An initialised VEXT system.
// Handle 0 stands for the newest system (tests of the viewer's layer do not see handles).
System& vextSystemAt(OVHANDLE handle) {
    // Errors below report the handle as passed, so 0 when the newest system was meant.
    System& system = systemAt(handle ? handle : newestSystem());
    // The family is checked before initialisation, so a non-VEXT system reports kErrNotImplemented
    // even when it is not initialised.
    if (system.model.family != Family::Vext) OV_FAIL(kErrNotImplemented, handle, "только для VEXT");
    if (!system.initialised) OV_FAIL(kErrNotInitialised, handle, "система не инициализирована");
    return system;
}

}  // namespace

extern "C" {

// Puts the library back in the state a new test expects: no faults, zero call counts, default
// modes, inputs restarted after the modes are reset, and no remembered ignored stops.
void OVLIB3_CALL OvSimReset(void) {
    std::lock_guard lock(libraryMutex());
    clearFaults();
    resetCallCounts();
    resetSimModes();
    restartAllInputs();
    forEachSystem([](OVHANDLE, System& system) { system.vext.stopIgnored = false; });
}

void OVLIB3_CALL OvSimFailCall(const char* function, uint32_t nth, int32_t code) {
    std::lock_guard lock(libraryMutex());
    armFault(function, nth, code);
}

// A null text is ignored.
void OVLIB3_CALL OvSimFailFromText(const char* text) {
    std::lock_guard lock(libraryMutex());
    if (text) armFaultsFromText(text);
}

void OVLIB3_CALL OvSimClearFaults(void) {
    std::lock_guard lock(libraryMutex());
    clearFaults();
}

uint32_t OVLIB3_CALL OvSimCallCount(const char* function) {
    std::lock_guard lock(libraryMutex());
    return callCount(function);
}

// An unknown kind counts 0 rather than failing.
uint32_t OVLIB3_CALL OvSimLiveHandlesOf(int kind) {
    std::lock_guard lock(libraryMutex());
    switch (kind) {
        case OVSIM_KIND_ERROR_DATA:
            return liveErrorDatas();
        case OVSIM_KIND_DATA_HEADER:
            return liveDataHeaders();
        case OVSIM_KIND_SYSTEM:
            return liveSystems();
        case OVSIM_KIND_DMA_CONTEXT:
            return liveDmaContexts();
        default:
            return 0;
    }
}

// This takes no lock of its own, because each OvSimLiveHandlesOf call takes it and taking it twice
// would deadlock; the four counts are read under separate locks.
uint32_t OVLIB3_CALL OvSimLiveHandles(void) {
    return OvSimLiveHandlesOf(OVSIM_KIND_ERROR_DATA) + OvSimLiveHandlesOf(OVSIM_KIND_DATA_HEADER) +
           OvSimLiveHandlesOf(OVSIM_KIND_SYSTEM) + OvSimLiveHandlesOf(OVSIM_KIND_DMA_CONTEXT);
}

// Inputs restart so the new pacing applies; a VEXT run keeps the fast flag it was armed with until
// the next arm.
void OVLIB3_CALL OvSimSetFastMode(int on) {
    std::lock_guard lock(libraryMutex());
    simModes().fast = on != 0;
    restartAllInputs();
}

// The seed is stored even when the mode is switched off.
void OVLIB3_CALL OvSimSetDeterministic(int on, uint32_t seed) {
    std::lock_guard lock(libraryMutex());
    simModes().deterministic = on != 0;
    simModes().seed = seed;
}

void OVLIB3_CALL OvSimSetDmaHang(int on) {
    std::lock_guard lock(libraryMutex());
    simModes().dmaHang = on != 0;
}

// A rate of 0 is raised to 1 mHz; e.g. the default 5000 means five triggers per second. VEXT
// arming reads the period only when it arms.
void OVLIB3_CALL OvSimSetExternalTriggerRate(uint32_t milliHertz) {
    std::lock_guard lock(libraryMutex());
    simModes().externalTriggerMilliHz = std::max<uint32_t>(1, milliHertz);
    restartAllInputs();
}

// Ends any running recording or ring and replaces the film with frames frames numbered from 0,
// readable at once.
OVRESULT OVLIB3_CALL OvSimSetRecordedFrames(OVHANDLE handle, uint32_t frames) {
    return controlResult([&] {
        System& system = vextSystemAt(handle);
        vextSetFilm(system, frames);
    });
}

void OVLIB3_CALL OvSimSetVextNoData(int on) {
    std::lock_guard lock(libraryMutex());
    simModes().vextNoData = on != 0;
}

void OVLIB3_CALL OvSimSetVextStatus(uint32_t status) {
    std::lock_guard lock(libraryMutex());
    simModes().vextStatus = status;
}

void OVLIB3_CALL OvSimSetVextBlockShortfall(uint32_t bytes) {
    std::lock_guard lock(libraryMutex());
    simModes().vextBlockShortfall = bytes;
}

// Only the flag is stored; vextStop and vextStatus read it on each call.
void OVLIB3_CALL OvSimSetVextStuckInput(int on) {
    std::lock_guard lock(libraryMutex());
    simModes().vextStuckInput = on != 0;
    // Stops ignored meanwhile are forgotten: the next stop works.
    forEachSystem([](OVHANDLE, System& system) { system.vext.stopIgnored = false; });
}

// Values above one million are clamped, so 2000000 saturates every pixel.
void OVLIB3_CALL OvSimSetSaturatedShare(uint32_t partsPerMillion) {
    std::lock_guard lock(libraryMutex());
    simModes().saturatedPpm = std::min<uint32_t>(partsPerMillion, 1000000);
}

// Kinds above Object become 0, i.e. no event. Film frames read the event when they are looked up,
// so a change also alters frames already recorded.
void OVLIB3_CALL OvSimSetVextEvent(uint32_t kind, uint32_t frame) {
    std::lock_guard lock(libraryMutex());
    simModes().vextEventKind = kind <= uint32_t(VextEventKind::Object) ? kind : 0;
    simModes().vextEventFrame = frame;
}

OVRESULT OVLIB3_CALL OvSimExpectedVextFrame(OVHANDLE handle, int32_t index, uint16_t* out, uint64_t outSamples) {
    return controlResult([&] {
        System& system = vextSystemAt(handle);
        if (!simModes().deterministic) OV_FAIL(kErrNotDeterministic, 0, "включите OvSimSetDeterministic");
        // For a live ring this lookup may set the readout anchor, just as an input readout does.
        const std::optional<VextFrame> frame = vextFrameAt(system, index);
        if (!frame) OV_FAIL(kErrOutOfRange, handle, "кадра " + std::to_string(index) + " нет в памяти");
        const uint64_t samples = uint64_t(frame->config.roi.width) * uint64_t(frame->config.roi.height);
        if (!out || outSamples < samples) OV_FAIL(kErrBufferTooSmall, 0, "мало места для изображения");
        renderSamplesInto(frame->config, frame->number, frame->seed, 6, out);
        addVextEvent(frame->event, frame->filmIndex, frame->config, 6, out);
        // Shifting back by 6 restores the 16-bit scale with the low 6 bits zero; e.g. 1023 becomes
        // 65472.
        for (uint64_t i = 0; i < samples; ++i) out[i] = uint16_t(out[i] << 6);
    });
}

// Only the newest system is used; checks run in order: a system exists, it is initialised, it is
// not VEXT, deterministic mode is on.
OVRESULT OVLIB3_CALL OvSimExpectedImage(uint32_t frameNumber, uint16_t* out, uint64_t outSamples) {
    return controlResult([&] {
        if (!newestSystem()) OV_FAIL(kErrBadHandle, 0, "нет ни одной системы");
        const System& system = systemAt(newestSystem());
        if (!system.initialised) OV_FAIL(kErrNotInitialised, newestSystem(), "система не инициализирована");
        if (system.model.family == Family::Vext) OV_FAIL(kErrNotImplemented, newestSystem(), "только для ZEL");
        if (!simModes().deterministic) OV_FAIL(kErrNotDeterministic, 0, "включите OvSimSetDeterministic");
        const std::vector<uint16_t> image = renderDecoded(system.frameConfig(), frameNumber, simModes().seed);
        if (!out || outSamples < image.size()) OV_FAIL(kErrBufferTooSmall, 0, "мало места для изображения");
        // Exactly image.size() samples are written; any extra room in out is left as it was.
        std::memcpy(out, image.data(), image.size() * sizeof(uint16_t));
    });
}

}  // extern "C"
