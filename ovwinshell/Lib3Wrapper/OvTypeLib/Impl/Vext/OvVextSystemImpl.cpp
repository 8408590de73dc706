/*
 * Wraps a VEXT camera system of the library. Construction reads the options offered before
 * initialisation. Init initialises the library system, creates the single data transfer, completes
 * the options and reads the system information. GetDataTransfer writes the option values a mode
 * expects and then selects that mode on the one transfer, so every mode hands out the same object.
 * StopInput and the acquisition lock calls pass through to the transfer once it exists. The
 * destructor destroys the library system whether or not Init ran.
 */
#include "OvVextSystemImpl.h"

#include "Lib3Wrapper/Reported.h"
#include "Lib3Wrapper/OvTypeLib/Impl/OvOptionImpl.h"
#include "Lib3Wrapper/OvTypeLib/Impl/OvOptionList.h"
#include "Lib3Wrapper/OvTypeLib/Impl/OvScalarOptionImpl.h"
#include "Lib3Wrapper/OvTypeLib/Impl/OvSystemCommon.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"

namespace DllModule::Lib3Wrapper::OvTypeLib::Impl::Vext {

namespace {
using namespace OptionIds;
const char* const kUnitPath = ".\\Lib3Wrapper\\OvTypeLib\\Impl\\Vext\\OvVextSystemImpl";
constexpr uint32_t kVextListSelector = 1;
const char* const kTotalFramesName = "Total frames count";

// Option values a transfer mode expects before it is selected.
struct Preset {
    uint32_t optionId;
    bool scalar;
    int32_t value;
};
// Live preview splits the memory into two partitions used as a ring, records on the trigger's edge
// and gives a strobe output; recording uses one partition with the same output.
const Preset kLivePresets[] = {{kFrameMultiplier, true, 2},
                               {kRecordMode, false, kRecordRing},
                               {kSyncMode, false, kSyncRecordOnEdge},
                               {kSyncOutput, false, kSyncOutputStrobe}};
const Preset kRecordingPresets[] = {{kFrameMultiplier, true, 1}, {kSyncOutput, false, kSyncOutputStrobe}};
}  // namespace

OvSystemImpl::OvSystemImpl(OVHANDLE handle) : handle_(handle) {
    FillOptionsBeforeInit(options_, handle_, kVextListSelector, err_);
}

OvSystemImpl::~OvSystemImpl() {
    // The options are released while the library system they were read from still exists; the
    // transfer is reset only after the system is destroyed.
    options_.Clear();
    // The library created the system whether or not Init succeeded: always destroy it.
    DestroyLibrarySystem(handle_, kUnitPath);
    info_.clear();
    transfer_.reset();
}

bool OvSystemImpl::Init() {
    return RunReported([&] {
        // The library system is initialised on the first call and again after an Init that
        // succeeded. A retry after an Init that failed past this point skips it, since
        // libraryInitialised_ is then true and initialised_ still false; the transfer's
        // constructor is one such failure, as it throws Lib3Error.
        if (!libraryInitialised_ || initialised_) LIB3_CHECK(OvLib3SystemInit(handle_, err_), err_);
        libraryInitialised_ = true;
        // There is one transfer per system, and a repeated Init replaces the previous one.
        transfer_ = std::make_unique<OvDataTransferImpl>(handle_);
        initialised_ = true;
        FillOptionsAfterInit(options_, handle_, err_);
        OVHANDLE totalFrames = 0;
        int32_t first = 0, second = 0;
        // The total-frames information becomes an info option only when both its interface and a
        // first read of its value succeed; otherwise the list simply lacks it.
        if (OvLib3SystemGetCInterface(handle_, kTotalFrames, 0, &totalFrames, err_) <= 0 &&
            OvLib3GetInfoScalarVal(totalFrames, &first, &second, err_) == 0) {
            options_.Append(
                std::make_unique<OvScalarOptionImpl>(kTotalFrames, 0, kTotalFramesName, OptionKindInfo, totalFrames));
        }
        info_ = ReadSystemInfo(handle_, err_);
        return true;
    });
}

bool OvSystemImpl::GetOptions(IOvEnum** options) {
    *options = &options_;
    return true;
}

// Writes the option values the mode expects; absent options are skipped.
bool OvSystemImpl::PresetOptions(uint32_t mode) {
    const Preset* begin = nullptr;
    const Preset* end = nullptr;
    // Playback and any other mode leave begin and end null, so no option is written and the call
    // succeeds.
    if (mode == ModeLive) {
        begin = std::begin(kLivePresets);
        end = std::end(kLivePresets);
    } else if (mode == ModeRecording) {
        begin = std::begin(kRecordingPresets);
        end = std::end(kRecordingPresets);
    }
    for (const Preset* preset = begin; preset != end; ++preset) {
        void* item = nullptr;
        if (!options_.Find(preset->optionId, 0, &item)) continue;
        auto* option = static_cast<IOvOption*>(item);
        bool written = false;
        // A scalar preset is written at index 0. If the option exists but is not of the expected
        // kind, or the write fails, the loop ends with false; presets written before it stay
        // written.
        if (preset->scalar && option->AsScalar())
            written = option->AsScalar()->SetValue(0, preset->value);
        else if (!preset->scalar && option->AsEnum())
            written = option->AsEnum()->SetValue(preset->value);
        if (!written) return false;
    }
    return true;
}

bool OvSystemImpl::GetDataTransfer(uint32_t mode, IOvDataTransfer** transfer) {
    *transfer = nullptr;
    // mode is unsigned, so ModeNone passed as -1 arrives far above ModePlayback and is refused.
    if (!transfer_ || mode > ModePlayback) return false;
    // Options are written before the mode is selected, so the transfer starts under the values
    // that mode expects. Any failure here leaves *transfer null.
    if (!PresetOptions(mode) || !transfer_->SelectMode(static_cast<int32_t>(mode))) return false;
    *transfer = transfer_.get();
    return true;
}

bool OvSystemImpl::StopInput(bool wait) { return transfer_ ? transfer_->StopInput(wait) : false; }

// Without a transfer there is nothing to lock, so both lock calls report success, while StopInput
// reports failure.
bool OvSystemImpl::LockAcquisition() { return transfer_ ? transfer_->LockIfLive() : true; }

bool OvSystemImpl::UnlockAcquisition() { return transfer_ ? transfer_->UnlockIfLive() : true; }

}  // namespace DllModule::Lib3Wrapper::OvTypeLib::Impl::Vext
