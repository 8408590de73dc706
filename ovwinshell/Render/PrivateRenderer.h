#pragma once
// The one object that fetches frames on a worker thread and shows them on
// the registered surfaces: the acquisition loop (PrivateRendererAcquisition.cpp)
// and the DirectDraw display side (PrivateRendererDisplay.cpp).
#include <windows.h>
#include <ddraw.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "Common/CritSec.h"
#include "Lib3Wrapper/MessageSink.h"
#include "Lib3Wrapper/OvTypeLib/FrameFetch.h"
#include "Lib3Wrapper/OvTypeLib/IOvDataTransfer.h"
#include "Lib3Wrapper/OvTypeLib/IOvOption.h"
#include "Lib3Wrapper/OvTypeLib/TransferUser.h"
#include "FrameSaturation.h"
#include "PlaybackIndex.h"
#include "RendererHost.h"
#include "Worker.h"

namespace Render {

class Surface;
class FrameSurface;
struct FrameImage;

class PrivateRenderer : public Worker, public DllModule::Lib3Wrapper::OvTypeLib::TransferUser {
public:
    explicit PrivateRenderer(RendererHost& host);
    ~PrivateRenderer() override;

    // Acquisition settings, from the GUI thread.
    void AcquireOne();
    void SetSeries(bool on);
    void SetNotifyWindow(HWND window);
    void SetSoftwareStart(bool on);
    bool SoftwareStart();
    void SetSyncBlocking(bool on);
    bool SyncBlocking();
    void SetLongExposure(bool on);
    void SetPlaybackSpeed(double speed);
    double GetPlaybackSpeed();
    // Synchronous fetch for the recording panel while the worker is not polling.
    bool FetchFrame(int32_t* index, uint32_t* layout);
    // Fetches frame `index` for a reader beside the display (the activity
    // trace), which may run while the worker plays or the panel steps: the
    // transfer writes into the frame's other buffer, so the frame on show,
    // its readout and its redraws stay as they were. `read` gets the fetch
    // under the renderer lock; false when no frame came.
    template <class Read>
    bool FetchBeside(DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer* transfer, int32_t index, Read&& read);
    bool GetFrameRate(double* rate);
    int32_t FrameIndex();
    // False from an acquisition that failed with a report until the next frame.
    bool CameraAnswers();
    // Stops the worker and forgets the transfer, its frame and the options.
    void StopUsingTransfer() override;

    // Display.
    bool InitDisplay(HWND mainWindow);
    void AddSurface(Surface* surface);
    void RemoveSurface(Surface* surface);
    bool ResizeSurface(Surface* surface, uint32_t width, uint32_t height);
    // Bins, draws and blits one frame; the caller holds the renderer lock.
    void DrawFrame(DllModule::Lib3Wrapper::OvTypeLib::IOvFrameMemBuffer* buffer, uint32_t layout);
    void Redraw();
    // Redraws the kept frame unless the worker is running (it draws the next one).
    void RedrawWhenStill();
    void SetGainShift(uint32_t shift);
    uint32_t GainShift();
    void SetBinning(uint32_t factor);
    uint32_t Binning();
    // Sensor saturation: counted on every drawn frame and handed to the
    // surfaces while on; the main window hears of every change
    // (UWM_SATURATION) and reads it back.
    void SetSaturationMarking(bool on);
    FrameSaturation Saturation();
    // Where the surface draws the frame's first pixel: the region's sensor
    // position, read under the lock the drawing holds.
    POINT FrameOrigin(const FrameSurface& surface);
    // values receive 1 (grey) or 3 (blue, green, red) samples.
    bool GetPixel(int32_t x, int32_t y, uint32_t values[3], uint32_t* count);
    bool SaveCurrentFrame();
    // The file the last successful save wrote.
    std::wstring LastSavedPath();

    CritSec& Lock() { return lock_; }

protected:
    uint32_t Run() override;

private:
    // The GUI's settings are written and read under the renderer lock.
    template <class T>
    void SetLocked(T& field, T value) {
        CritSecLock guard(lock_);
        field = value;
    }
    template <class T>
    T Locked(const T& field) {
        CritSecLock guard(lock_);
        return field;
    }
    void TakeTransferAndFormat();
    void ForgetTransfer();
    void ReloadRange();
    void AcquisitionStep(DWORD* timeout);
    // After a step that took a frame or failed: tells the main window when
    // the camera stops or starts answering.
    void NoteAnswer(bool gotFrame, bool failed);
    int32_t DataFormat();
    // Under the lock: the top sample of the open camera's frames.
    uint16_t SensorTop();
    // The samples that are shown: the frame's own, or the binning buffer.
    bool ShownImage(FrameImage* image);
    // Copies a drawn surface onto its window (clipped to what is visible).
    void Present(Surface& surface);

    RendererHost& host_;

    // Acquisition state.
    FrameRateMeter meter_;
    double lastRate_ = 0;
    DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer* transfer_ = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvFrame* frame_ = nullptr;
    DllModule::Lib3Wrapper::OvTypeLib::IOvEnumOption* dataFormat_ = nullptr;
    int32_t index_ = 0;
    PlaybackRange range_;
    double accumulator_ = 0;
    // When the last step ended (or Run came): playback advances by all the
    // time since, waits and notifications included, or it runs slow.
    std::chrono::steady_clock::time_point lastStep_;
    double speed_ = 1.0;
    uint32_t layout_ = 0;
    HWND notifyWindow_ = nullptr;
    bool series_ = false;
    bool longExposure_ = false;
    bool softwareStart_ = false;
    bool syncBlocking_ = false;
    // The worker's reports (and AcquireOne's) reach the event log once per
    // kind while the camera keeps failing.
    DllModule::Lib3Wrapper::RepeatFilter repeats_;
    bool answering_ = true;
    DWORD lastFailure_ = 0;

    // Display state.
    uint32_t gainShift_ = 0;
    uint32_t binning_ = 1;
    bool resizeBinned_ = false;
    std::vector<uint16_t> binned_;
    bool binnedValid_ = false;  // the buffer holds the current frame, binned
    bool saturationMarking_ = false;
    FrameSaturation saturation_;  // of the frame drawn last
    FrameSaturation toldSaturation_;
    uint32_t saveCounter_ = 0;
    bool saveFailing_ = false;  // the last save failed
    std::wstring lastSaved_;
    CritSec lock_;
    IDirectDraw7* directDraw_ = nullptr;
    IDirectDrawSurface7* primary_ = nullptr;
    IDirectDrawClipper* clipper_ = nullptr;
    std::vector<Surface*> surfaces_;
};

template <class Read>
bool PrivateRenderer::FetchBeside(DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer* transfer, int32_t index,
                                  Read&& read) {
    std::optional<CritSecLock> guard;
    DllModule::Lib3Wrapper::OvTypeLib::IOvFrame* shown = nullptr;
    // Acquisition lock first, then the renderer lock, as the worker takes them.
    const DllModule::Lib3Wrapper::OvTypeLib::FrameFetch fetch(transfer, index, [&] {
        guard.emplace(lock_);
        shown = frame_;
        if (shown) shown->Swap();
    });
    const bool fetched = fetch.HasSamples();
    if (fetched) read(fetch);
    if (shown) shown->Swap();
    return fetched;
}

}  // namespace Render
