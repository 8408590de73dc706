/*
 * Builds and drives one DirectShow graph whose filters are created once in Create and then reused.
 * Clear strips the graph, Add puts a held filter back under a name, and Connect joins the last
 * unconnected output of one filter to the last unconnected input of the next. Run and Stop go
 * through IMediaControl; when either fails, every filter is stopped by hand before the error is
 * raised. The public operations wrap their bodies in RunComChecked, which turns a CComError into
 * false and a message box, while Add and Connect let it escape to their callers.
 */
#include "DShow/CaptureGraph.h"

#include <d3d9.h>
#include <vmr9.h>

#include <cstdio>
#include <vector>

#include "DShow/ComError.h"
#include "DShow/FileSinkFilter.h"
#include "IOvSourceControl.h"

namespace DShow {

namespace {

// What Wine's multiplexer, which writes no large-file index, gets right.
constexpr uint64_t kPlainAviLimit = 2ull << 30;
// A state change that has not settled by then is taken as it stands.
constexpr DWORD kStateWaitMs = 2000;

// A failed creation throws CComError, so the caller never gets an empty pointer back.
template <class T>
ComPtr<T> CreateObject(REFCLSID clsid, REFIID iid) {
    ComPtr<T> object;
    OV_CHECK_COM(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, iid, object.PutVoid()));
    return object;
}

// Returns the first pin whose direction is input, or an empty pointer when the pins cannot be
// enumerated or none is an input; unlike LastFreePin it neither throws nor looks at connections.
ComPtr<IPin> FirstInputPin(IBaseFilter* filter) {
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(pins.Put()))) return {};
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Put(), nullptr) == S_OK) {
        PIN_DIRECTION direction;
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_INPUT) return pin;
    }
    return {};
}

// The last pin of that direction whose peer cannot be asked for.
ComPtr<IPin> LastFreePin(IBaseFilter* filter, PIN_DIRECTION wanted) {
    ComPtr<IEnumPins> pins;
    OV_CHECK_COM(filter->EnumPins(pins.Put()));
    ComPtr<IPin> found;
    ComPtr<IPin> pin;
    while (pins->Next(1, pin.Put(), nullptr) == S_OK) {
        PIN_DIRECTION direction;
        OV_CHECK_COM(pin->QueryDirection(&direction));
        ComPtr<IPin> peer;
        // Each match overwrites found, so the last free pin in enumeration order wins: with free
        // pins A then B, B is returned.
        if (direction == wanted && FAILED(pin->ConnectedTo(peer.Put()))) found = ComPtr<IPin>::Share(pin.Get());
    }
    return found;
}

}  // namespace

// The graph's address is cut to its low 32 bits, and both numbers are printed as eight hex digits.
std::wstring RotEntryName(const void* graph, DWORD processId) {
    wchar_t name[256];
    std::swprintf(name, 256, L"FilterGraph %08x pid %08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(graph)),
                  static_cast<unsigned>(processId));
    return name;
}

CaptureGraph::CaptureGraph() {
    // A creation failure is shown and swallowed: the object is still built, with the members made
    // before the failing call set and the rest empty.
    RunComChecked(false, [this] {
        Create();
        return true;
    });
}

void CaptureGraph::Create() {
    graph_ = CreateObject<IGraphBuilder>(CLSID_FilterGraph, IID_IGraphBuilder);
    source_ = CreateObject<IBaseFilter>(CLSID_OvSourceFilter, IID_IBaseFilter);
    videoRenderer_ = CreateObject<IBaseFilter>(CLSID_VideoMixingRenderer9, IID_IBaseFilter);
    ComPtr<IVMRFilterConfig9> config = videoRenderer_.As<IVMRFilterConfig9>(IID_IVMRFilterConfig9);
    // Without IVMRFilterConfig9 the call becomes E_NOINTERFACE, so the same check throws.
    OV_CHECK_COM(config ? config->SetRenderingMode(VMR9Mode_Windowless) : E_NOINTERFACE);
    smartTee_ = CreateObject<IBaseFilter>(CLSID_SmartTee, IID_IBaseFilter);
    multiplexer_ = CreateObject<IBaseFilter>(CLSID_AviDest, IID_IBaseFilter);
    fileWriter_ = CreateObject<IBaseFilter>(CLSID_FileWriter, IID_IBaseFilter);
    // The multiplexer writes through IStream on its peer: a writer whose pin
    // offers none is replaced by ours.
    ComPtr<IPin> writerInput = FirstInputPin(fileWriter_.Get());
    // Share adds a reference to the platform writer, which fileWriter_ also holds; Adopt takes
    // over the one reference FileSinkFilter::Create returns.
    if (writerInput && writerInput.As<IStream>(IID_IStream))
        writerInUse_ = ComPtr<IBaseFilter>::Share(fileWriter_.Get());
    else
        writerInUse_ = ComPtr<IBaseFilter>::Adopt(FileSinkFilter::Create());
    Register();
}

void CaptureGraph::Register() {
    ComPtr<IRunningObjectTable> table;
    // A table or moniker that cannot be had leaves tableEntry_ at 0, which the destructor reads as
    // nothing to revoke.
    if (FAILED(GetRunningObjectTable(0, table.Put()))) return;
    ComPtr<IMoniker> moniker;
    const std::wstring name = RotEntryName(graph_.Get(), GetCurrentProcessId());
    if (FAILED(CreateItemMoniker(L"!", name.c_str(), moniker.Put()))) return;
    table->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, graph_.Get(), moniker.Get(), &tableEntry_);
}

CaptureGraph::~CaptureGraph() {
    ComPtr<IRunningObjectTable> table;
    // Revoked first, because the table's entry holds its own reference to the graph.
    if (tableEntry_ && SUCCEEDED(GetRunningObjectTable(0, table.Put()))) table->Revoke(tableEntry_);
    // The filters are released before the graph, and the writer in use before the platform writer
    // it may share.
    writerInUse_.Reset();
    fileWriter_.Reset();
    multiplexer_.Reset();
    videoRenderer_.Reset();
    smartTee_.Reset();
    source_.Reset();
    graph_.Reset();
}

IBaseFilter* CaptureGraph::Held(REFCLSID clsid) const {
    // Any class not listed gives null, which Add treats as nothing to add.
    if (clsid == CLSID_OvSourceFilter) return source_.Get();
    if (clsid == CLSID_VideoMixingRenderer9) return videoRenderer_.Get();
    if (clsid == CLSID_AviDest) return multiplexer_.Get();
    if (clsid == CLSID_FileWriter) return writerInUse_.Get();
    if (clsid == CLSID_SmartTee) return smartTee_.Get();
    return nullptr;
}

bool CaptureGraph::Clear(bool quiet) {
    return RunComChecked(quiet, [this] {
        // Without a graph there is nothing to clear: false, and no box.
        if (!graph_) return false;
        for (;;) {
            // The enumerator is made anew on each pass and only its first filter is taken, because
            // RemoveFilter changes the graph's list; the loop ends when Next finds no filter.
            ComPtr<IEnumFilters> filters;
            OV_CHECK_COM(graph_->EnumFilters(filters.Put()));
            ComPtr<IBaseFilter> filter;
            if (filters->Next(1, filter.Put(), nullptr) != S_OK) break;
            ComPtr<IEnumPins> pins;
            OV_CHECK_COM(filter->EnumPins(pins.Put()));
            ComPtr<IPin> pin;
            while (pins->Next(1, pin.Put(), nullptr) == S_OK) {
                ComPtr<IPin> peer;
                // Unconnected pins are skipped; for a connected pin both ends are disconnected.
                if (FAILED(pin->ConnectedTo(peer.Put()))) continue;
                OV_CHECK_COM(peer->Disconnect());
                OV_CHECK_COM(pin->Disconnect());
            }
            // A failed disconnect or removal throws out of the loop and leaves the filters not yet
            // reached in the graph.
            OV_CHECK_COM(graph_->RemoveFilter(filter.Get()));
        }
        // The platform's multiplexer keeps an input pin from every chain it
        // was part of, and a run with one left over crashed: the next chain
        // gets a new one.
        multiplexer_ = CreateObject<IBaseFilter>(CLSID_AviDest, IID_IBaseFilter);
        return true;
    });
}

void CaptureGraph::Add(REFCLSID clsid, const wchar_t* name) {
    IBaseFilter* filter = Held(clsid);
    // A class that is not held, or a missing graph, adds nothing and raises nothing; a failed
    // AddFilter throws to the caller.
    if (filter && graph_) OV_CHECK_COM(graph_->AddFilter(filter, name));
}

bool CaptureGraph::Connect(IBaseFilter* upstream, IBaseFilter* downstream, bool quiet) {
    // Null, which Held gives for a class it does not keep, is refused without a box.
    if (!upstream || !downstream) return false;
    ComPtr<IPin> output = LastFreePin(upstream, PINDIR_OUTPUT);
    if (!output) {
        if (!quiet) MessageBoxW(nullptr, L"No more free pins", L"", MB_OK | MB_ICONERROR);
        return false;
    }
    ComPtr<IPin> input = LastFreePin(downstream, PINDIR_INPUT);
    // A missing free input returns false silently, even when not quiet.
    if (!input) return false;
    // A failure here throws CComError rather than returning false.
    OV_CHECK_COM(graph_->Connect(output.Get(), input.Get()));
    return true;
}

bool CaptureGraph::Run() {
    return RunComChecked(false, [this] {
        ComPtr<IMediaControl> control = graph_.As<IMediaControl>(IID_IMediaControl);
        HRESULT hr = control ? control->Run() : E_NOINTERFACE;
        // A graph whose Run failed may leave filters paused; released so,
        // it can hang.
        if (FAILED(hr)) StopEveryFilter();
        // The cleanup runs before the check, so the throw that RunComChecked turns into a box and
        // false leaves no filter paused.
        OV_CHECK_COM(hr);
        return true;
    });
}

void CaptureGraph::StopEveryFilter() {
    // All results are ignored: this pass runs only after a failure, and the caller reports the
    // original HRESULT.
    if (auto control = graph_.As<IMediaControl>(IID_IMediaControl)) control->Stop();
    ComPtr<IEnumFilters> filters;
    if (FAILED(graph_->EnumFilters(filters.Put()))) return;
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.Put(), nullptr) == S_OK) filter->Stop();
}

bool CaptureGraph::Stop(bool quiet) {
    return RunComChecked(quiet, [this] {
        ComPtr<IMediaControl> control = graph_.As<IMediaControl>(IID_IMediaControl);
        const HRESULT hr = control ? control->Stop() : E_NOINTERFACE;
        // A filter that failed its stop (the multiplexer finishing a file on
        // a full disk) left the others running: they are stopped one by one,
        // or the graph could neither be taken apart nor released.
        if (FAILED(hr)) StopEveryFilter();
        OV_CHECK_COM(hr);
        return true;
    });
}

bool CaptureGraph::State(OAFilterState* state) {
    return RunComChecked(false, [&] {
        ComPtr<IMediaControl> control = graph_.As<IMediaControl>(IID_IMediaControl);
        // Only a failure code throws; a state still changing after the wait comes back as a
        // success code.
        OV_CHECK_COM(control ? control->GetState(kStateWaitMs, state) : E_NOINTERFACE);
        return true;
    });
}

bool CaptureGraph::WatchEvents(HWND window, UINT message, LONG_PTR tag) {
    // A missing graph or interface returns false and leaves any earlier notification as it was.
    ComPtr<IMediaEventEx> events = graph_ ? graph_.As<IMediaEventEx>(IID_IMediaEventEx) : ComPtr<IMediaEventEx>();
    if (!events) return false;
    long code = 0;
    LONG_PTR param = 0;
    // Drains the queue: events taken here are freed by NextEvent and never reach the window.
    while (NextEvent(&code, &param)) {
    }
    return SUCCEEDED(events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), long(message), tag));
}

bool CaptureGraph::NextEvent(long* code, LONG_PTR* param) {
    ComPtr<IMediaEvent> events = graph_ ? graph_.As<IMediaEvent>(IID_IMediaEvent) : ComPtr<IMediaEvent>();
    LONG_PTR second = 0;
    // A timeout of 0 makes GetEvent return at once; anything but S_OK, an empty queue included,
    // gives false.
    if (!events || events->GetEvent(code, param, &second, 0) != S_OK) return false;
    // The parameters are freed before returning; the second one is not handed out.
    events->FreeEventParams(*code, *param, second);
    return true;
}

uint64_t CaptureGraph::FileSizeLimit() const {
    // Without a multiplexer or IConfigAviMux, the plain AVI limit is returned.
    ComPtr<IConfigAviMux> config =
        multiplexer_ ? multiplexer_.As<IConfigAviMux>(IID_IConfigAviMux) : ComPtr<IConfigAviMux>();
    // A multiplexer that can choose its index writes large-file indexes.
    if (config && SUCCEEDED(config->SetOutputCompatibilityIndex(TRUE))) return 0;
    // 2ull << 30 is 2,147,483,648 bytes.
    return kPlainAviLimit;
}

}  // namespace DShow
