#pragma once
// The open camera: its system, the selected data transfer, the option
// snapshots, the capture folder, and every user of the transfer. Closing the
// session is the only way a camera is closed: each user is stopped and waited
// for (the latest first), then the camera's input is stopped and the system
// released. Option changes go out to one list of listeners.
//
// The session is also the renderer's host: the worker reads the open system
// and transfer through it and reports to the window set here.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AppGui/Settings/OptionSnapshot.h"
#include "Common/CritSec.h"
#include "Lib3Wrapper/OvTypeLib/IOvDataTransfer.h"
#include "Lib3Wrapper/OvTypeLib/IOvLogger.h"
#include "Lib3Wrapper/OvTypeLib/IOvSystem.h"
#include "Lib3Wrapper/OvTypeLib/TransferUser.h"
#include "Render/RendererHost.h"

namespace AppGui {

// Told of every change of a camera option the user made (the option's id).
class OptionListener {
public:
    virtual void OptionChanged(uint32_t id) = 0;

protected:
    ~OptionListener() = default;
};

class CameraSession : public Render::RendererHost {
public:
    using System = DllModule::Lib3Wrapper::OvTypeLib::IOvSystem;
    using Transfer = DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer;
    using TransferUser = DllModule::Lib3Wrapper::OvTypeLib::TransferUser;
    // Lets a system of the type go (the camera library's release by default).
    using ReleaseSystem = void (*)(uint32_t typeId);

    explicit CameraSession(ReleaseSystem release = nullptr);
    ~CameraSession();
    CameraSession(const CameraSession&) = delete;
    CameraSession& operator=(const CameraSession&) = delete;

    // The event log that new systems report to.
    void SetLogger(DllModule::Lib3Wrapper::OvTypeLib::IOvLogger* logger) { logger_ = logger; }
    DllModule::Lib3Wrapper::OvTypeLib::IOvLogger* Logger() const { return logger_; }

    // Closes any open camera and creates a system of the type (not yet
    // initialised); false, with no system, when the library refuses.
    bool Create(uint32_t typeId);
    // Takes a system created elsewhere (the camera-type dialog's preview, a test's fake).
    void Adopt(uint32_t typeId, System* system);
    void SetName(std::wstring name) { name_ = std::move(name); }

    System* OpenSystem() override;
    Transfer* OpenTransfer() override;
    uint32_t OpenSystemType() override;
    uint32_t TypeId() const { return typeId_; }
    bool IsVext() const { return system_ && typeId_ == DllModule::Lib3Wrapper::OvTypeLib::VextSystemType; }
    const std::wstring& Name() const { return name_; }
    Settings::OptionSnapshots& Snapshots() { return snapshots_; }

    // Selects the transfer of that mode; false (and no transfer) when the system refuses.
    bool SelectTransfer(DllModule::Lib3Wrapper::OvTypeLib::TransferMode mode);
    // For a transfer selected without the session (tests): it becomes the open one.
    void UseTransfer(Transfer* transfer);

    std::wstring CaptureFolder() override;
    void SetCaptureFolder(std::wstring folder);

    // The window told about frames and asked to pause (the main window).
    void SetMainWindow(HWND window);
    HWND MainWindow() override;
    void RequestPause() override;

    // Users are stopped in reverse order of registration; each is registered once.
    void AddUser(TransferUser& user);
    void RemoveUser(TransferUser& user);
    bool HasUser(const TransferUser& user) const;

    void AddOptionListener(OptionListener& listener);
    void RemoveOptionListener(OptionListener& listener);
    void NotifyOptionChanged(uint32_t id);

    // Stops every user, then stops the camera's input and releases the system
    // (when there is one), and forgets the camera's name and snapshots.
    void Close();

private:
    ReleaseSystem release_;
    DllModule::Lib3Wrapper::OvTypeLib::IOvLogger* logger_ = nullptr;
    uint32_t typeId_ = 0;
    std::wstring name_;
    Settings::OptionSnapshots snapshots_;
    std::vector<TransferUser*> users_;
    std::vector<OptionListener*> listeners_;
    // What the worker thread reads as well.
    CritSec lock_;
    System* system_ = nullptr;
    Transfer* transfer_ = nullptr;
    std::wstring captureFolder_;
    HWND mainWindow_ = nullptr;
};

}  // namespace AppGui
