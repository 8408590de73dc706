#pragma once
// The activity trace of a recorded film, measured on a thread of its own:
// every frame's mean level and change from the previous frame, coarse to fine
// (Kernels/ActivityTrace.h), one frame at a time through the renderer's
// FetchBeside, so that playback, stepping and the frame on show go on while
// it runs. Commands (Worker.h): run measures on, pause holds between two
// frames (an export, which reads the transfer on its own, runs meanwhile),
// stop forgets the film. Progress goes to the window as UWM_TRACE_PROGRESS.
// A frame the camera does not give ends the measuring, without a report of
// its own: playback or the export the user watches tells the failure.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Common/CritSec.h"
#include "Kernels/ActivityTrace.h"
#include "Lib3Wrapper/MessageSink.h"
#include "Lib3Wrapper/OvTypeLib/TransferUser.h"
#include "Render/Worker.h"

namespace DllModule::Lib3Wrapper::OvTypeLib {
class IOvDataTransfer;
}

namespace Render {

class PrivateRenderer;

class ActivityTracer : public Worker, public DllModule::Lib3Wrapper::OvTypeLib::TransferUser {
public:
    explicit ActivityTracer(PrivateRenderer& renderer);
    // Ends the thread (waiting for it).
    ~ActivityTracer() override;

    // Measures film first ... last of transfer from the start (the thread
    // starts when it is not running); the previous film is forgotten.
    void Measure(DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer* transfer, int32_t first, int32_t last,
                 HWND notifyWindow);
    // Holds between two frames until Resume; returns once no frame is read.
    void Hold();
    void Resume();
    // The trace as measured so far.
    Kernels::ActivityTrace Trace();
    // Forgets the film; returns once no frame is read.
    void StopUsingTransfer() override;

protected:
    uint32_t Run() override;

private:
    // Reads the next frame the order needs; false when the film is done.
    bool MeasureNext();
    void Tell(bool done);

    PrivateRenderer& renderer_;
    DllModule::Lib3Wrapper::RepeatFilter silent_{true};
    CritSec lock_;  // guards what follows, up to the thread's own
    DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer* transfer_ = nullptr;
    Kernels::ActivityTrace trace_;
    HWND notifyWindow_ = nullptr;
    // The thread's own, reset by Measure while the thread is held.
    std::vector<int32_t> order_;
    size_t next_ = 0;
    std::vector<uint16_t> kept_;  // the samples of frame keptFrame_
    bool keptValid_ = false;
    int32_t keptFrame_ = 0;
    DWORD lastTold_ = 0;
};

}  // namespace Render
