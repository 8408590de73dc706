/*
 * Checks an export's size and starts it through the graph, then waits for its end. StartAviExport
 * sizes the film from its first frame and refuses it when the estimate exceeds the limit.
 * Otherwise it configures the held source filter with the request, builds the chain with
 * CCapturePolicy and runs it. FinishAviExport waits for the graph's ending event and always stops
 * the graph.
 */
#include "DShow/AviExport.h"

#include "Common/ScreenDepth.h"
#include "DShow/BuildPolicies.h"
#include "DShow/CaptureGraph.h"
#include "IOvSourceControl.h"
#include "Lib3Wrapper/OvTypeLib/FrameFetch.h"

namespace DShow {

namespace {

// RIFF, header list, stream format and the JUNK padding of the headers.
constexpr uint64_t kHeaderBytes = 64 * 1024;
// Each frame: an 8-byte chunk header and a 16-byte index entry.
constexpr uint64_t kPerFrameBytes = 8 + 16;

bool FrameSize(DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer* transfer, int32_t index, uint32_t* width,
               uint32_t* height) {
    const DllModule::Lib3Wrapper::OvTypeLib::FrameFetch fetch(transfer, index);
    // A frame without a buffer fails the export before anything is configured.
    if (!fetch.Buffer()) return false;
    *width = fetch.Width();
    *height = fetch.Height();
    return true;
}

// Samples are 3 bytes a pixel on a 24-bit screen, else 4.
uint32_t ScreenBytesPerPixel() { return ScreenBitsPerPixel() == 24 ? 3 : 4; }

}  // namespace

// For example 100 frames of 640×480×4 = 1,228,800 bytes give 65,536 + 100 × 1,228,824 =
// 122,947,936 bytes.
uint64_t EstimateAviBytes(int64_t frames, uint64_t sampleBytes) {
    return kHeaderBytes + uint64_t(frames) * (sampleBytes + kPerFrameBytes);
}

int64_t FramesThatFit(uint64_t limit, uint64_t sampleBytes) {
    if (limit <= kHeaderBytes) return 0;
    // A limit of 1 GiB with 1,228,800-byte samples fits (1,073,741,824 − 65,536) / 1,228,824 = 873
    // frames, rounded down.
    return int64_t((limit - kHeaderBytes) / (sampleBytes + kPerFrameBytes));
}

ExportStart StartAviExport(CaptureGraph& graph, const AviExportRequest& request, bool quiet, int64_t* framesThatFit) {
    uint32_t width = 0, height = 0;
    if (!FrameSize(request.transfer, request.first, &width, &height)) return ExportStart::Failed;

    // A reversed range counts as one frame for the estimate.
    const int64_t frames = request.last >= request.first ? int64_t(request.last) - request.first + 1 : 1;
    const uint64_t sampleBytes = uint64_t(width) * height * ScreenBytesPerPixel();
    const uint64_t limit = request.fileSizeLimit ? request.fileSizeLimit : graph.FileSizeLimit();
    // A limit of 0 from both request and graph means no check.
    if (limit && EstimateAviBytes(frames, sampleBytes) > limit) {
        const int64_t fit = FramesThatFit(limit, sampleBytes);
        if (framesThatFit) *framesThatFit = fit;
        return ExportStart::TooLarge;
    }

    // The source filter must already be held by the graph; it is configured before the chain is
    // built around it.
    IBaseFilter* source = graph.Held(CLSID_OvSourceFilter);
    ComPtr<IOvSourceControl> control;
    if (!source || FAILED(source->QueryInterface(IID_IOvSourceControl, control.PutVoid()))) return ExportStart::Failed;
    control->SetFrameSource(request.transfer);
    control->SetImageProcessor(request.processor);
    control->SetFrameSize(int32_t(width), int32_t(height));
    control->SetFrameRange(request.first, request.last);
    control->SetNotifyWindow(request.notifyWindow);
    control->SetDeliveryState(0);

    CCapturePolicy policy(request.compressor, request.fileName.c_str());
    if (!policy.Build(graph, quiet)) return ExportStart::Failed;
    return graph.Run() ? ExportStart::Running : ExportStart::Failed;
}

long FinishAviExport(CaptureGraph& graph, DWORD timeoutMs) {
    ComPtr<IMediaEvent> events;
    long last = 0;
    if (graph.Graph() && SUCCEEDED(graph.Graph()->QueryInterface(IID_IMediaEvent, events.PutVoid()))) {
        OAEVENT handle = 0;
        events->GetEventHandle(&handle);
        const DWORD deadline = GetTickCount() + timeoutMs;
        bool ended = false;
        while (!ended) {
            const DWORD now = GetTickCount();
            // The signed difference stays right when GetTickCount wraps; past the deadline the
            // wait gets 0.
            const DWORD left = int32_t(deadline - now) > 0 ? deadline - now : 0;
            // A timeout or failed wait ends the loop with last still 0, even if other events were
            // read before.
            if (WaitForSingleObject(reinterpret_cast<HANDLE>(handle), left) != WAIT_OBJECT_0) break;
            long code;
            LONG_PTR p1, p2;
            // Drains every queued event without waiting, freeing each one's parameters; only
            // completion or an abort ends the export.
            while (!ended && events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
                events->FreeEventParams(code, p1, p2);
                if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT) {
                    last = code;
                    ended = true;
                }
            }
        }
    }
    // The graph is stopped even when it has no IMediaEvent or the wait timed out.
    graph.Stop();
    return last;
}

}  // namespace DShow
