#include "AppGui/VextControlPanel/BackgroundFrames.h"

#include <commctrl.h>

#include "AppGui/CameraSession.h"
#include "AppGui/Framework/WaitCursor.h"
#include "AppGui/Resources/resource.h"
#include "Lib3Wrapper/OvTypeLib/FrameFetch.h"
#include "Lib3Wrapper/OvTypeLib/IOvSystem.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "Render/PrivateRenderer.h"

namespace AppGui::VextPanel {

using namespace DllModule::Lib3Wrapper::OvTypeLib;
using namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds;

namespace {

constexpr uint32_t kBackgroundPlanes = 4;

// A scalar option's value overridden for the background film and put back
// afterwards. The value is kept in the option's own unit: a value read in a
// coarser one (percent of the memory) would not come back exactly.
class ScalarOverride {
public:
    ScalarOverride(IOvScalarOption* option, uint32_t unit, int32_t value) : option_(option) {
        saved_ = option_ && option_->GetValue(kUnitNative, &previous_);
        if (option_) option_->SetValue(unit, value);
    }
    void Restore() {
        if (saved_) option_->SetValue(kUnitNative, previous_);
    }

private:
    IOvScalarOption* option_;
    int32_t previous_ = 0;
    bool saved_ = false;
};

class EnumOverride {
public:
    EnumOverride(IOvEnumOption* option, int32_t value) : option_(option) {
        saved_ = option_ && option_->GetValue(&previous_);
        if (option_) option_->SetValue(value);
    }
    void Restore() {
        if (saved_) option_->SetValue(previous_);
    }

private:
    IOvEnumOption* option_;
    int32_t previous_ = 0;
    bool saved_ = false;
};

// Records until the camera reports the film done (1) or failed (-1); a
// camera that reports neither within kRecordLimitMs counts as failed.
constexpr DWORD kRecordLimitMs = 10000;

int32_t RecordUntilDone(IOvDataTransfer* transfer) {
    const DWORD start = GetTickCount();
    int32_t state = 0;
    do {
        if (GetTickCount() - start > kRecordLimitMs) return -1;
        const FrameFetch fetch(transfer, 0);
        if (!transfer->GetState(&state)) state = -1;
    } while (state != 1 && state != -1);
    return state;
}

bool StorePlanes(IOvDataTransfer* transfer, HWND progress) {
    for (uint32_t plane = 0; plane < kBackgroundPlanes; ++plane) {
        const FrameFetch fetch(transfer, int32_t(plane));
        if (!fetch.HasSamples() || !transfer->SetBackground(plane, fetch.Samples())) return false;
        SendMessageW(progress, PBM_STEPIT, 0, 0);
    }
    return true;
}

}  // namespace

void BackgroundFrames::Toggled() {
    IOvDataTransfer* transfer = session_.OpenTransfer();
    if (!transfer) return;
    transfer->EnableBackground(false);
    if (!controls_.Checked(IDC_VEXT_BACKGROUND)) return;
    if (invalid_ && state_.mode == ModeSetup) Acquire();
    if (IOvDataTransfer* live = session_.OpenTransfer()) live->EnableBackground(true);
}

void BackgroundFrames::SettingChanged() {
    if (controls_.Checked(IDC_VEXT_BACKGROUND))
        Acquire();
    else
        invalid_ = true;
}

void BackgroundFrames::Acquire() {
    WaitCursor wait;
    IOvSystem* system = session_.OpenSystem();
    if (!system) return;
    renderer_.SendCommand(Render::CommandPause);
    system->StopInput(true);
    HWND progress = controls_.Item(IDC_VEXT_LOADING_PROGRESS);
    controls_.Show(IDC_VEXT_LOADING, true);
    controls_.Show(IDC_VEXT_LOADING_PROGRESS, true);
    SendMessageW(progress, PBM_SETRANGE32, 0, 6);
    SendMessageW(progress, PBM_SETPOS, 0, 0);
    SendMessageW(progress, PBM_SETSTEP, 1, 0);

    ScalarOverride pretrigger(options_.pretrigger, kUnitNative, 30);
    ScalarOverride position(options_.framePosition, kUnitPercent, 4);
    ScalarOverride exposure(options_.exposure, kUnitPeriod, 2);
    EnumOverride sync(options_.syncMode, kSyncSoftwareStart);
    EnumOverride record(options_.recordMode, kRecordRing);
    SendMessageW(progress, PBM_STEPIT, 0, 0);

    // The background film's transfers are used here, on this thread, and
    // never become the session's.
    IOvDataTransfer* transfer = nullptr;
    if (system->GetDataTransfer(TransferRecording, &transfer) && transfer) {
        transfer->EnableBackground(false);
        const int32_t result = RecordUntilDone(transfer);
        system->StopInput(true);
        SendMessageW(progress, PBM_STEPIT, 0, 0);
        if (result == 1 && system->GetDataTransfer(TransferPlayback, &transfer) && transfer) {
            StorePlanes(transfer, progress);
            system->StopInput(true);
        }
        transfer->EnableBackground(true);
    }

    pretrigger.Restore();
    position.Restore();
    exposure.Restore();
    sync.Restore();
    record.Restore();

    // Also after a failed film: the camera is not asked again until a setting changes.
    invalid_ = false;
    controls_.Show(IDC_VEXT_LOADING, false);
    controls_.Show(IDC_VEXT_LOADING_PROGRESS, false);
    session_.SelectTransfer(TransferLive);
    renderer_.SendCommand(Render::CommandRun);
}

}  // namespace AppGui::VextPanel
