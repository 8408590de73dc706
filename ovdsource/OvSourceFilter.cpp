/*
 * Turns a range of frames from the viewer's data transfer into video samples for the pin's single
 * output. The viewer configures the pin through IOvSourceControl, which the filter forwards; every
 * setter and the streaming thread's fill share the filter's state lock. Connection builds one
 * media type from the frame size and screen depth, and that also fixes bytesPerPixel_ for later
 * fills. On each streaming thread, OnThreadStartPlay rewinds the index and clock, FillBuffer then
 * fetches, converts, stamps and advances one frame per call, and OnThreadDestroy tells the
 * viewer's window that the sequence ended.
 */
#include "OvSourceFilter.h"

#include <evcode.h>
#include <uuids.h>

#include <new>

#include "Common/ScreenDepth.h"
#include "Framework/Module.h"
#include "Lib3Wrapper/OvTypeLib/FrameFetch.h"
#include "Render/ImageProcessor.h"
#include "Render/RenderMessages.h"

using DllModule::Lib3Wrapper::OvTypeLib::FrameFetch;
using DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer;

namespace OvSource {

namespace {

const wchar_t kFilterName[] = L"Orvane Source Filter";

const REGPINTYPES kPinTypes = {&MEDIATYPE_Video, &GUID_NULL};
// One output pin that is not rendered and is neither optional nor repeatable, announcing video of
// any subtype.
const REGFILTERPINS kPins = {
    const_cast<LPWSTR>(L"Output"), FALSE, TRUE, FALSE, FALSE, &GUID_NULL, nullptr, 1, &kPinTypes};

REGFILTER2 MakeSetup() {
    REGFILTER2 setup{};
    setup.dwVersion = 1;
    setup.dwMerit = 0x00200000;
    setup.cPins = 1;
    setup.rgPins = &kPins;
    return setup;
}
// Built once, during static initialisation, for the factory template below.
const REGFILTER2 kSetup = MakeSetup();

}  // namespace

// Example: 640 x 480 at depth 32 gives 4 * 480 * 640 = 1228800 bytes per image. At depth 16 the
// size is 2 bytes per pixel and there is no subtype.
HRESULT BuildVideoType(int32_t width, int32_t height, int32_t screenDepth, DsBase::MediaType& type) {
    type.Clear();
    auto* format = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocateFormat(sizeof(VIDEOINFOHEADER)));
    // The type is cleared first, so a failed allocation leaves no stale format behind.
    if (!format) return E_UNEXPECTED;
    const ULONG imageSize = static_cast<ULONG>(screenDepth / 8) * height * width;
    // The platform's AVI multiplexer divides by the frame duration when it
    // writes the stream header; a zero there crashed it on stop.
    format->AvgTimePerFrame = kSampleDuration;
    format->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format->bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down: the first row in the buffer is the top of the
    // image.
    format->bmiHeader.biHeight = -height;
    format->bmiHeader.biPlanes = 1;
    format->bmiHeader.biBitCount = static_cast<WORD>(screenDepth);
    format->bmiHeader.biCompression = BI_RGB;
    format->bmiHeader.biSizeImage = imageSize;
    AM_MEDIA_TYPE& t = type.Get();
    t.majortype = MEDIATYPE_Video;
    t.subtype = screenDepth == 24 ? MEDIASUBTYPE_RGB24 : screenDepth == 32 ? MEDIASUBTYPE_RGB32 : GUID_NULL;
    t.formattype = FORMAT_VideoInfo;
    t.bFixedSizeSamples = TRUE;
    t.bTemporalCompression = FALSE;
    t.lSampleSize = imageSize;
    return S_OK;
}

// ---- the pin ----

OvSourceStream::OvSourceStream(DsBase::BaseFilter& filter, CritSec& stateLock)
    : StreamingPin(filter, L"Out Pin"), stateLock_(stateLock), screenDepth_(ScreenBitsPerPixel()) {}

// Takes the state lock because FillBuffer reads the field under the same lock, so the change
// applies from the next fill on.
HRESULT OvSourceStream::SetDeliveryState(int32_t state) {
    CritSecLock hold(stateLock_);
    deliveryState_ = state;
    return S_OK;
}

HRESULT OvSourceStream::GetDeliveryState(int32_t* state) {
    if (!state) return E_POINTER;
    CritSecLock hold(stateLock_);
    *state = deliveryState_;
    return S_OK;
}

HRESULT OvSourceStream::SetFrameSource(IOvDataTransfer* source) {
    CritSecLock hold(stateLock_);
    source_ = source;
    return S_OK;
}

HRESULT OvSourceStream::SetImageProcessor(Render::ImageProcessor* processor) {
    CritSecLock hold(stateLock_);
    processor_ = processor;
    return S_OK;
}

// Any file already open is closed first, so a null path or a failed open leaves no file open.
HRESULT OvSourceStream::OpenSourceFile(const wchar_t* path) {
    CritSecLock hold(stateLock_);
    sourceFile_.reset();
    if (!path) return E_INVALIDARG;
    sourceFile_.reset(_wfopen(path, L"rb"));
    return sourceFile_ ? S_OK : E_INVALIDARG;
}

HRESULT OvSourceStream::SetNotifyWindow(HWND window) {
    CritSecLock hold(stateLock_);
    notifyWindow_ = window;
    return S_OK;
}

// FillBuffer also overwrites these when a fetched frame has another size.
HRESULT OvSourceStream::SetFrameSize(int32_t width, int32_t height) {
    CritSecLock hold(stateLock_);
    width_ = width;
    height_ = height;
    return S_OK;
}

HRESULT OvSourceStream::SetFrameRange(int32_t first, int32_t last) {
    CritSecLock hold(stateLock_);
    firstIndex_ = first;
    lastIndex_ = last;
    return S_OK;
}

HRESULT OvSourceStream::BuildType(DsBase::MediaType& type) {
    if (screenDepth_ == 0) return E_UNEXPECTED;
    // FillBuffer uses this for the row stride, so a type must be built before streaming; depth 24
    // gives 3.
    bytesPerPixel_ = screenDepth_ / 8;
    return BuildVideoType(width_, height_, screenDepth_, type);
}

HRESULT OvSourceStream::GetMediaType(int index, AM_MEDIA_TYPE& type) {
    if (index != 0) return VFW_S_NO_MORE_ITEMS;
    CritSecLock hold(stateLock_);
    DsBase::MediaType built;
    HRESULT hr = BuildType(built);
    if (FAILED(hr)) return hr;
    return DsBase::CopyMediaType(type, built.Get());
}

// Only the major type, subtype, format type and sample size are compared. A 640 x 480 RGB32
// proposal passes only if its lSampleSize is 1228800.
HRESULT OvSourceStream::CheckMediaType(const AM_MEDIA_TYPE& type) {
    CritSecLock hold(stateLock_);
    DsBase::MediaType ours;
    if (FAILED(BuildType(ours))) return E_FAIL;
    const AM_MEDIA_TYPE& own = ours.Get();
    bool same = type.majortype == own.majortype && type.subtype == own.subtype && type.formattype == own.formattype &&
                type.lSampleSize == own.lSampleSize;
    return same ? S_OK : E_FAIL;
}

HRESULT OvSourceStream::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES& request) {
    // The type being connected (set under the filter lock, which the
    // connection holds).
    const LONG sampleSize = LONG(type_.Get().lSampleSize);
    // Two buffers when downstream names none; each buffer holds exactly one frame.
    if (request.cBuffers == 0) request.cBuffers = 2;
    request.cbBuffer = sampleSize;
    ALLOCATOR_PROPERTIES granted{};
    HRESULT hr = allocator->SetProperties(&request, &granted);
    if (FAILED(hr)) return hr;
    // An allocator that grants less than one frame fails the connection.
    return granted.cbBuffer < sampleSize ? E_FAIL : S_OK;
}

// Runs once per streaming thread, and Active starts a new thread, so each start of play begins
// again at the first frame and time 0.
void OvSourceStream::OnThreadStartPlay() {
    CritSecLock hold(stateLock_);
    streamTime_ = 0;
    currentIndex_ = firstIndex_;
    rangeComplete_ = false;
}

void OvSourceStream::OnThreadDestroy() {
    CritSecLock hold(stateLock_);
    NotifyWindow(UWM_SEQUENCE_END, 0);
}

void OvSourceStream::NotifyWindow(UINT message, LPARAM value) {
    // SendNotifyMessageW does not wait for a window on another thread, so the streaming thread
    // never blocks on the viewer while it holds the state lock.
    if (notifyWindow_) SendNotifyMessageW(notifyWindow_, message, 0, value);
}

HRESULT OvSourceStream::FillBuffer(IMediaSample* sample) {
    CritSecLock hold(stateLock_);
    // With 1, the default, each fill fails, so the pin reports EC_ERRORABORT and ends the stream.
    // Any value other than 0 or 1 ends it quietly.
    if (deliveryState_ != 0) return deliveryState_ == 1 ? E_FAIL : S_FALSE;
    if (rangeComplete_) {
        NotifyWindow(UWM_SEQUENCE_END, 0);
        return S_FALSE;
    }
    BYTE* buffer = nullptr;
    sample->GetPointer(&buffer);
    if (!buffer || !source_) return E_POINTER;

    // A frame that cannot be read aborts the film: it is never padded or
    // cut short as if it had ended.
    const FrameFetch fetch(source_, currentIndex_);
    if (!fetch.Fetched()) return OV_E_FRAME_NOT_READ;
    currentFrame_ = fetch.Frame();
    if (!fetch.Buffer()) return OV_E_FRAME_NOT_READ;
    const uint32_t width = fetch.Width(), height = fetch.Height(), layout = fetch.Layout();

    // Example: configured as 640 x 480 but handed 800 x 600. The new size is kept and reported,
    // and the stream ends, because the samples were sized for the old type.
    if (width != static_cast<uint32_t>(width_) || height != static_cast<uint32_t>(height_)) {
        width_ = static_cast<int32_t>(width);
        height_ = static_cast<int32_t>(height);
        ReportSizeChange(width, height);
        return S_FALSE;
    }

    if (!fetch.HasSamples()) return OV_E_FRAME_NOT_READ;
    if (!processor_) return E_POINTER;
    // Example: 640 * 4 = 2560 bytes per row and 2560 * 480 bytes of data.
    const int32_t rowBytes = width_ * bytesPerPixel_;
    processor_->Render8(0, 0, width, height, buffer, rowBytes, static_cast<uint32_t>(screenDepth_), fetch.Samples(),
                        layout);
    sample->SetActualDataLength(rowBytes * height_);

    // Sample k covers [k * 400000, (k + 1) * 400000); the third sample, for instance, runs from
    // 800000 to 1200000.
    REFERENCE_TIME start = streamTime_;
    REFERENCE_TIME stop = start + kSampleDuration;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    streamTime_ = stop;

    // For the range 5..7, frames 5 and 6 post their index and advance. Frame 7 posts nothing and
    // sets rangeComplete_, so the next fill ends the stream.
    if (currentIndex_ < lastIndex_) {
        NotifyWindow(UWM_FRAME_INDEX, currentIndex_);
        ++currentIndex_;
    } else {
        rangeComplete_ = true;
    }
    return S_OK;
}

void OvSourceStream::ReportSizeChange(uint32_t width, uint32_t height) {
    // Through the filter's graph, which needs no filter lock (Stop holds it
    // while it waits for this thread).
    Filter().NotifyEvent(EC_VIDEO_SIZE_CHANGED, MAKELONG(width, height), 0);
}

// ---- the filter ----

OvSourceFilter::OvSourceFilter() : BaseFilter(CLSID_OvSourceFilter), stream_(*this, stateLock_) {}

HRESULT OvSourceFilter::Create(IUnknown* outer, IUnknown** object) {
    *object = nullptr;
    // The filter keeps no separate inner unknown, so it cannot be aggregated.
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* filter = new (std::nothrow) OvSourceFilter();
    if (!filter) return E_OUTOFMEMORY;
    *object = static_cast<IBaseFilter*>(filter);
    return S_OK;
}

// Interfaces beyond those the base filter answers.
HRESULT OvSourceFilter::QueryExtraInterface(REFIID iid, void** object) {
    if (iid == IID_IOvSourceControl) return DsBase::ReturnInterface<IOvSourceControl>(this, object);
    if (iid == IID_IAMovieSetup) return DsBase::ReturnInterface<IAMovieSetup>(this, object);
    return E_NOINTERFACE;
}

STDMETHODIMP OvSourceFilter::Register() { return DsBase::RegisterModule(true); }

STDMETHODIMP OvSourceFilter::Unregister() { return DsBase::RegisterModule(false); }

}  // namespace OvSource

namespace DsBase {

// The module's only class; kFactoryTemplateCount must equal the number of entries.
const FactoryTemplate kFactoryTemplates[] = {
    {OvSource::kFilterName, &CLSID_OvSourceFilter, &OvSource::OvSourceFilter::Create, &OvSource::kSetup},
};
const int kFactoryTemplateCount = 1;

}  // namespace DsBase
