// The acquisition loop of the renderer: commands, frame fetching, playback
// index, frame rate, series saving and the notifications.
#include <ctime>
#include <optional>

#include "Kernels/Saturation.h"
#include "Lib3Wrapper/OvTypeLib/FrameFetch.h"
#include "Lib3Wrapper/OvTypeLib/OptionLookup.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "Lib3Wrapper/OvTypeLib/SampleBits.h"
#include "PrivateRenderer.h"
#include "RenderMessages.h"

namespace Render {

using namespace DllModule::Lib3Wrapper::OvTypeLib;

namespace {
using namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds;
using DllModule::Lib3Wrapper::RepeatFilter;

// A camera that fails is asked again this often, not as fast as the loop runs.
constexpr DWORD kRetryMs = 200;
// Frames for this long after the last failure: a new failure is told again.
constexpr DWORD kForgetRepeatsMs = 5000;
}  // namespace

PrivateRenderer::PrivateRenderer(RendererHost& host) : host_(host), meter_(clock()) {}

void PrivateRenderer::AcquireOne() {
    bool failed = false;
    {
        CritSecLock guard(lock_);
        if (!transfer_) return;
        // The series timer starts a frame four times a second: a failing start is told once.
        const RepeatFilter::Scope quiet(repeats_);
        const uint32_t reportsBefore = repeats_.Reports();
        transfer_->StartInput();
        failed = repeats_.Reports() != reportsBefore;
        HWND main = host_.MainWindow();
        if (longExposure_ && softwareStart_ && main) SendNotifyMessageW(main, UWM_EXPOSURE_STARTED, 0, 0);
    }
    if (failed) NoteAnswer(false, true);
}

void PrivateRenderer::SetSeries(bool on) { SetLocked(series_, on); }
void PrivateRenderer::SetNotifyWindow(HWND window) { SetLocked(notifyWindow_, window); }
void PrivateRenderer::SetSoftwareStart(bool on) { SetLocked(softwareStart_, on); }
void PrivateRenderer::SetSyncBlocking(bool on) { SetLocked(syncBlocking_, on); }
bool PrivateRenderer::SoftwareStart() { return Locked(softwareStart_); }
bool PrivateRenderer::SyncBlocking() { return Locked(syncBlocking_); }
void PrivateRenderer::SetLongExposure(bool on) { SetLocked(longExposure_, on); }
void PrivateRenderer::SetPlaybackSpeed(double speed) { SetLocked(speed_, speed); }
double PrivateRenderer::GetPlaybackSpeed() { return Locked(speed_); }
int32_t PrivateRenderer::FrameIndex() { return Locked(index_); }
bool PrivateRenderer::CameraAnswers() { return Locked(answering_); }

bool PrivateRenderer::GetFrameRate(double* rate) {
    CritSecLock guard(lock_);
    if (!frame_) return false;
    *rate = lastRate_;
    return true;
}

bool PrivateRenderer::FetchFrame(int32_t* index, uint32_t* layout) {
    IOvDataTransfer* transfer = nullptr;
    {
        CritSecLock guard(lock_);
        if (!transfer_) transfer_ = host_.OpenTransfer();
        transfer = transfer_;
    }
    // The acquisition lock first, then the renderer lock, as every reader of
    // the transfer takes them: the activity trace may be reading meanwhile.
    std::optional<CritSecLock> guard;
    const FrameFetch fetch(transfer, *index, [&] { guard.emplace(lock_); });
    if (!fetch.Fetched()) return false;
    *index = fetch.Index();
    *layout = fetch.Layout();
    frame_ = fetch.Frame();
    layout_ = fetch.Layout();
    binnedValid_ = false;
    accumulator_ = 1.0;
    index_ = fetch.Index();
    return true;
}

void PrivateRenderer::StopUsingTransfer() {
    SendCommand(CommandStop);
    // Also when the thread does not run: a synchronous fetch may have taken the transfer.
    CritSecLock guard(lock_);
    ForgetTransfer();
}

// Under the lock: a closed camera's transfer and options must never be used again.
void PrivateRenderer::ForgetTransfer() {
    frame_ = nullptr;
    transfer_ = nullptr;
    dataFormat_ = nullptr;
    binnedValid_ = false;
}

// Under the lock: the transfer and the data-format option of the open system.
void PrivateRenderer::TakeTransferAndFormat() {
    transfer_ = host_.OpenTransfer();
    IOvOption* format = FindSystemOption(host_.OpenSystem(), kDataFormat);
    dataFormat_ = format ? format->AsEnum() : nullptr;
}

void PrivateRenderer::ReloadRange() {
    TakeTransferAndFormat();
    IOvOption* rangeOption = FindSystemOption(host_.OpenSystem(), kFrameIndex);
    IOvScalarOption* scalar = rangeOption ? rangeOption->AsScalar() : nullptr;
    int32_t first = 0, last = 0;
    if (scalar && scalar->GetRange(0, &first, &last)) {
        range_ = {first, last, last - first + 1};
        index_ = first;
    } else {
        range_.count = 1;
    }
}

int32_t PrivateRenderer::DataFormat() {
    int32_t value = 0;
    if (dataFormat_ && dataFormat_->GetValue(&value)) return value;
    return kDataFormat8Bit;
}

uint16_t PrivateRenderer::SensorTop() {
    int32_t value = 0;
    const bool known = dataFormat_ && dataFormat_->GetValue(&value);
    return Kernels::SensorTop(FrameSampleBits(host_.OpenSystemType(), known ? &value : nullptr));
}

uint32_t PrivateRenderer::Run() {
    const RepeatFilter::Scope quiet(repeats_);
    DWORD timeout = INFINITE;
    for (;;) {
        uint32_t command = 0;
        if (!GetCommand(timeout, &command)) {
            AcquisitionStep(&timeout);
            continue;
        }
        switch (command) {
            case CommandQuit:
                return 0;
            case CommandRun: {
                CritSecLock guard(lock_);
                TakeTransferAndFormat();
                if (syncBlocking_ && transfer_) transfer_->Trigger();
                lastStep_ = std::chrono::steady_clock::now();
                timeout = 0;
                break;
            }
            case CommandStop:
            case CommandPause: {
                CritSecLock guard(lock_);
                if (command == CommandStop) {
                    ForgetTransfer();
                    // The next camera, or the next mode, starts with a clean slate.
                    answering_ = true;
                    repeats_.Forget();
                }
                lastRate_ = 0;
                accumulator_ = 0;
                timeout = INFINITE;
                break;
            }
            case CommandReloadRange: {
                CritSecLock guard(lock_);
                ReloadRange();
                break;
            }
            default:
                break;
        }
    }
}

void PrivateRenderer::AcquisitionStep(DWORD* timeout) {
    const uint32_t reportsBefore = repeats_.Reports();
    bool gotFrame = false;
    IOvDataTransfer* transfer = nullptr;
    {
        CritSecLock guard(lock_);
        transfer = transfer_;
    }
    int32_t index = NextFrameIndex(index_, accumulator_, range_);
    index_ = index;
    {
        // The renderer lock is taken between Acquire and GetFrame: the worker
        // holds the acquisition lock first, as every other thread does.
        std::optional<CritSecLock> guard;
        const FrameFetch fetch(transfer, index, [&] { guard.emplace(lock_); });
        if (fetch.Fetched()) {
            frame_ = fetch.Frame();
            layout_ = fetch.Layout();
            index_ = fetch.Index();
            lastRate_ = meter_.Count(clock());
            if (fetch.Buffer()) DrawFrame(fetch.Buffer(), layout_);
            if (series_) SaveCurrentFrame();
            if (syncBlocking_) {
                *timeout = INFINITE;
                host_.RequestPause();
            }
            gotFrame = true;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double, std::milli>(now - lastStep_).count();
    lastStep_ = now;
    HWND notify = nullptr;
    {
        CritSecLock guard(lock_);
        accumulator_ = NextAccumulator(accumulator_, elapsed, speed_);
        notify = notifyWindow_;
    }
    const bool failed = !gotFrame && repeats_.Reports() != reportsBefore;
    NoteAnswer(gotFrame, failed);
    // The worker waits for its next command between the tries of a failing
    // camera, so a stop is taken at once and the event log is not flooded.
    if (*timeout != INFINITE) *timeout = failed ? kRetryMs : 0;
    if (gotFrame) {
        if (notify) SendNotifyMessageW(notify, UWM_FRAME_INDEX, 0, index_);
        if (HWND main = host_.MainWindow()) SendNotifyMessageW(main, UWM_STATUS_TICK, 0, 0);
        return;
    }
    int32_t state = 0;
    if (transfer && transfer->GetState(&state) && state == TransferStateEnded && notify)
        SendNotifyMessageW(notify, UWM_SEQUENCE_END, 0, 0);
    // Without a frame the loop would spin when the transfer returns at once
    // (no camera, or no frame yet): give the processor back briefly.
    if (!failed) Sleep(transfer ? 1 : 10);
}

void PrivateRenderer::NoteAnswer(bool gotFrame, bool failed) {
    if (!gotFrame && !failed) return;
    const DWORD now = GetTickCount();
    bool changed = false;
    bool forget = false;
    {
        CritSecLock guard(lock_);
        if (failed) lastFailure_ = now;
        changed = answering_ != gotFrame;
        answering_ = gotFrame;
        forget = gotFrame && now - lastFailure_ >= kForgetRepeatsMs;
    }
    if (forget) repeats_.Forget();
    if (!changed) return;
    if (HWND main = host_.MainWindow()) SendNotifyMessageW(main, UWM_CAMERA_ANSWERS, 0, 0);
}

}  // namespace Render
