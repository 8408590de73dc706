/*
 * The constructor creates a filter graph through COM, so COM must already be initialized on the
 * thread, as DShowTest does. It then adds the given source and a RecordingSink to the graph.
 * Connect joins the source's first enumerated pin directly to the sink's input with no media type,
 * so no intermediate filters are inserted. RunToEnd starts the graph, collects its events until a
 * terminating one arrives, and stops it. The destructor stops the graph again in case a test never
 * ran it to the end.
 */
#pragma once
// The registered source filter connected straight to a RecordingSink in a
// platform filter graph, run until the graph reports the stream's end.
#include <windows.h>
#include <dshow.h>
#include <gtest/gtest.h>

#include <vector>

#include "Common/Owned.h"
#include "IOvSourceControl.h"
#include "dshow/RecordingSink.h"

namespace dshowtest {

struct GraphEvent {
    long code;
    LONG_PTR param1;
};

// Returns an empty pointer when enumeration fails or the filter has no pins, and Connect then
// passes null to ConnectDirect.
inline ComPtr<IPin> FirstPin(IBaseFilter* filter) {
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> pin;
    if (SUCCEEDED(filter->EnumPins(pins.Put()))) pins->Next(1, pin.Put(), nullptr);
    return pin;
}

class SourceGraph {
public:
    explicit SourceGraph(IBaseFilter* source, bool sinkAccepts = true)
        : source_(ComPtr<IBaseFilter>::Share(source)),
          sink_(ComPtr<IBaseFilter>::Adopt(RecordingSink::Create(sinkAccepts))) {
        EXPECT_EQ(
            CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph_.PutVoid()),
            S_OK);
        EXPECT_EQ(graph_->AddFilter(source_.Get(), L"Source"), S_OK);
        EXPECT_EQ(graph_->AddFilter(sink_.Get(), L"Sink"), S_OK);
    }
    ~SourceGraph() {
        if (auto control = graph_.As<IMediaControl>(IID_IMediaControl)) control->Stop();
    }

    HRESULT Connect() { return graph_->ConnectDirect(FirstPin(source_.Get()).Get(), Sink().Input(), nullptr); }

    // Runs until EC_COMPLETE, EC_ERRORABORT or EC_USERABORT (or 30 s, a hang
    // guard), then stops; every event seen, in order.
    std::vector<GraphEvent> RunToEnd() {
        std::vector<GraphEvent> events;
        auto control = graph_.As<IMediaControl>(IID_IMediaControl);
        auto media = graph_.As<IMediaEvent>(IID_IMediaEvent);
        EXPECT_TRUE(SUCCEEDED(control->Run()));
        OAEVENT handle = 0;
        media->GetEventHandle(&handle);
        // Each round waits up to 30000 ms on the graph's event handle; a timeout records a failure
        // and leaves the loop without a terminating event.
        for (bool ended = false; !ended;) {
            if (WaitForSingleObject(reinterpret_cast<HANDLE>(handle), 30000) != WAIT_OBJECT_0) {
                ADD_FAILURE() << "the graph did not end";
                break;
            }
            long code;
            LONG_PTR p1, p2;
            // A zero timeout drains only the events already queued. The loop stops at the first
            // terminating code, so anything queued after it is not returned. Only the code and
            // param1 are kept; param2 is dropped.
            while (!ended && media->GetEvent(&code, &p1, &p2, 0) == S_OK) {
                media->FreeEventParams(code, p1, p2);
                events.push_back({code, p1});
                ended = code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT;
            }
        }
        // Runs on the timeout path as well, so the graph is never left running.
        control->Stop();
        return events;
    }

    // Relies on sink_ holding the object that RecordingSink::Create returned in the constructor.
    RecordingSink& Sink() { return *static_cast<RecordingSink*>(sink_.Get()); }
    IGraphBuilder* Graph() { return graph_.Get(); }

private:
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IBaseFilter> source_;
    ComPtr<IBaseFilter> sink_;
};

}  // namespace dshowtest
