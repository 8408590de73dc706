/*
 * Drives the thread that measures a film's activity. Measure, Hold, Resume and StopUsingTransfer
 * run on other threads: they send worker commands and replace the film state under lock_. Run and
 * MeasureNext run on the worker. While running, Run polls with a zero timeout, so one frame is
 * measured between two looks at the command queue, and a stop or pause takes effect between
 * frames. MeasureNext copies the transfer and the next index under the lock, reads the frame
 * through the renderer outside it, and writes the result back under the lock.
 */
#include "Render/ActivityTracer.h"

#include "Render/PrivateRenderer.h"
#include "Render/RenderMessages.h"

namespace Render {

using namespace DllModule::Lib3Wrapper::OvTypeLib;

namespace {
// Progress is told at most this often while the frames come.
constexpr DWORD kTellEveryMs = 100;
}  // namespace

ActivityTracer::ActivityTracer(PrivateRenderer& renderer) : renderer_(renderer) {}

ActivityTracer::~ActivityTracer() { SendCommand(CommandQuit); }

void ActivityTracer::Measure(IOvDataTransfer* transfer, int32_t first, int32_t last, HWND notifyWindow) {
    // Stopping first keeps the thread from reading while the film state below is replaced.
    SendCommand(CommandStop);
    {
        CritSecLock guard(lock_);
        transfer_ = transfer;
        trace_ = Kernels::ActivityTrace(first, last);
        notifyWindow_ = notifyWindow;
        order_ = Kernels::CoarseToFineOrder(first, last);
        // next_ at 0 and keptValid_ false make the first frame read fresh, never compared with a
        // frame of the previous film.
        next_ = 0;
        keptValid_ = false;
    }
    Start();
    SendCommand(CommandRun);
}

void ActivityTracer::Hold() { SendCommand(CommandPause); }

void ActivityTracer::Resume() {
    bool unfinished = false;
    {
        CritSecLock guard(lock_);
        // A film already measured to its end, or forgotten by StopUsingTransfer, is not restarted.
        unfinished = transfer_ && next_ < order_.size();
    }
    if (unfinished) SendCommand(CommandRun);
}

Kernels::ActivityTrace ActivityTracer::Trace() {
    CritSecLock guard(lock_);
    // Returned by value, so the caller's copy is not touched by later updates from the thread.
    return trace_;
}

void ActivityTracer::StopUsingTransfer() {
    // The stop goes out before the lock is taken. Afterwards the cleared state leaves MeasureNext
    // and Resume nothing to do.
    SendCommand(CommandStop);
    CritSecLock guard(lock_);
    transfer_ = nullptr;
    trace_ = {};
    order_.clear();
    next_ = 0;
}

uint32_t ActivityTracer::Run() {
    const DllModule::Lib3Wrapper::RepeatFilter::Scope quiet(silent_);
    // INFINITE waits only for commands. A timeout of 0 turns GetCommand into a poll that fails at
    // once when nothing is queued, and each empty poll measures one frame.
    DWORD timeout = INFINITE;
    for (;;) {
        uint32_t command = 0;
        if (!GetCommand(timeout, &command)) {
            // When the film is done or nothing is set, the loop goes back to waiting without a
            // timeout until the next command.
            if (!MeasureNext()) timeout = INFINITE;
            continue;
        }
        switch (command) {
            case CommandQuit:
                return 0;
            case CommandRun:
                timeout = 0;
                break;
            default:  // stop, pause
                timeout = INFINITE;
                break;
        }
    }
}

bool ActivityTracer::MeasureNext() {
    IOvDataTransfer* transfer = nullptr;
    int32_t frame = 0, first = 0;
    {
        CritSecLock guard(lock_);
        if (!transfer_ || next_ >= order_.size()) return false;
        transfer = transfer_;
        frame = order_[next_];
        first = trace_.First();
    }
    // A frame's change needs the frame before it: that one is read first
    // (kept, not measured) unless it is the last one read.
    const bool compare = frame > first;
    // Example with first 0: if the order visits frame 50 right after frame 0, keptFrame_ is 0, so
    // 49 is read and kept. The call then returns true without advancing next_. The next call finds
    // keptFrame_ 49 and measures 50 against it. A frame 51 coming right after 50 needs no extra
    // read.
    const bool readPrevious = compare && !(keptValid_ && keptFrame_ == frame - 1);
    const int32_t wanted = readPrevious ? frame - 1 : frame;
    Kernels::ActivitySums sums;
    bool whole = false;
    const bool fetched = renderer_.FetchBeside(transfer, wanted, [&](const FrameFetch& fetch) {
        // A fetch of another index is ignored: whole stays false, and the frame counts as not
        // given.
        if (fetch.Index() != wanted) return;
        // The count is width times height times the 16-bit samples per pixel. For example, 640 by
        // 480 at 6 bytes per pixel gives 921,600 samples.
        const uint64_t samples = uint64_t(fetch.Width()) * fetch.Height() * (fetch.BytesPerPixel() / 2);
        if (kept_.size() != samples) {
            kept_.assign(samples, 0);
            keptValid_ = false;
        }
        sums =
            Kernels::SumFrameActivity(fetch.Samples(), kept_.data(), samples, compare && !readPrevious && keptValid_);
        whole = true;
    });
    keptValid_ = fetched && whole;
    keptFrame_ = wanted;
    // A previous frame read with success is only kept: next_ stays, and the same frame is measured
    // on the next call.
    if (readPrevious && keptValid_) return true;
    bool done = false;
    {
        CritSecLock guard(lock_);
        // A frame the camera did not give ends the measuring: the trace
        // keeps what was measured, and a camera that stopped answering is
        // not asked again and again.
        if (keptValid_)
            trace_.Set(frame, Kernels::FinishFrameActivity(sums));
        else
            next_ = order_.size() - 1;
        ++next_;
        done = next_ >= order_.size();
    }
    Tell(done);
    return !done;
}

void ActivityTracer::Tell(bool done) {
    const DWORD now = GetTickCount();
    HWND window = nullptr;
    {
        CritSecLock guard(lock_);
        window = notifyWindow_;
    }
    // Unsigned subtraction keeps the 100 ms throttle correct across a GetTickCount wrap. The final
    // notice is sent whenever there is a window.
    if (!window || (!done && now - lastTold_ < kTellEveryMs)) return;
    lastTold_ = now;
    // wParam carries done, so only the final notice has 1.
    SendNotifyMessageW(window, UWM_TRACE_PROGRESS, done, 0);
}

}  // namespace Render
