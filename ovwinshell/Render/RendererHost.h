#pragma once
// What the renderer needs of the program around it: the window it tells
// about frames (UWM_STATUS_TICK, UWM_EXPOSURE_STARTED), the open camera and
// data transfer it reads, the folder a series is saved into, and a way to ask
// for a pause after a blocking-synchronisation frame. The camera session is
// the viewer's host; the renderer itself knows nothing of the shell.
#include <windows.h>

#include <string>

#include "Lib3Wrapper/OvTypeLib/IOvDataTransfer.h"
#include "Lib3Wrapper/OvTypeLib/IOvSystem.h"

namespace Render {

class RendererHost {
public:
    // Called from the worker thread as well as the GUI thread.
    virtual HWND MainWindow() = 0;
    virtual DllModule::Lib3Wrapper::OvTypeLib::IOvSystem* OpenSystem() = 0;
    virtual DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer* OpenTransfer() = 0;
    // The open system's type id; 0 without one.
    virtual uint32_t OpenSystemType() = 0;
    virtual std::wstring CaptureFolder() = 0;
    // From the worker thread, which must not wait for the GUI thread.
    virtual void RequestPause() = 0;

protected:
    ~RendererHost() = default;
};

}  // namespace Render
