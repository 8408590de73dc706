#include "AppGui/CameraSession.h"

#include <algorithm>

#include "AppGui/Resources/resource.h"
#include "Lib3Wrapper/Exports.h"

namespace AppGui {

using namespace DllModule::Lib3Wrapper;
using namespace DllModule::Lib3Wrapper::OvTypeLib;

namespace {

void ReleaseLibrarySystem(uint32_t typeId) { Lib3ReleaseSystem(typeId); }

template <class T, class Item>
bool Listed(const std::vector<T*>& list, const Item& item) {
    return std::find(list.begin(), list.end(), &item) != list.end();
}

// Calls `tell` for each member, the latest first when `latestFirst`; a member
// that leaves the list meanwhile (itself or another) is not told any more.
template <class T, class Tell>
void TellStillListed(const std::vector<T*>& list, bool latestFirst, Tell tell) {
    std::vector<T*> members = list;
    if (latestFirst) std::reverse(members.begin(), members.end());
    for (T* member : members)
        if (Listed(list, *member)) tell(*member);
}

}  // namespace

CameraSession::CameraSession(ReleaseSystem release) : release_(release ? release : ReleaseLibrarySystem) {}

CameraSession::~CameraSession() { Close(); }

bool CameraSession::Create(uint32_t typeId) {
    Close();
    IOvSystem* created = nullptr;
    if (!Lib3CreateSystem(typeId, &created, logger_) || !created) return false;
    Adopt(typeId, created);
    return true;
}

void CameraSession::Adopt(uint32_t typeId, System* system) {
    CritSecLock guard(lock_);
    typeId_ = typeId;
    // Another system's transfer is not this one's.
    if (system != system_) transfer_ = nullptr;
    system_ = system;
}

uint32_t CameraSession::OpenSystemType() {
    CritSecLock guard(lock_);
    return system_ ? typeId_ : 0;
}

IOvSystem* CameraSession::OpenSystem() {
    CritSecLock guard(lock_);
    return system_;
}

IOvDataTransfer* CameraSession::OpenTransfer() {
    CritSecLock guard(lock_);
    return transfer_;
}

bool CameraSession::SelectTransfer(TransferMode mode) {
    IOvSystem* system = OpenSystem();
    IOvDataTransfer* transfer = nullptr;
    const bool selected = system && system->GetDataTransfer(mode, &transfer) && transfer;
    UseTransfer(selected ? transfer : nullptr);
    return selected;
}

void CameraSession::UseTransfer(Transfer* transfer) {
    CritSecLock guard(lock_);
    transfer_ = transfer;
}

std::wstring CameraSession::CaptureFolder() {
    CritSecLock guard(lock_);
    return captureFolder_;
}

void CameraSession::SetCaptureFolder(std::wstring folder) {
    CritSecLock guard(lock_);
    captureFolder_ = std::move(folder);
}

void CameraSession::SetMainWindow(HWND window) {
    CritSecLock guard(lock_);
    mainWindow_ = window;
}

HWND CameraSession::MainWindow() {
    CritSecLock guard(lock_);
    return mainWindow_;
}

// From the worker thread: the main window's pause command, which it takes
// as if the user had pressed the button.
void CameraSession::RequestPause() {
    if (HWND window = MainWindow()) SendNotifyMessageW(window, WM_COMMAND, ID_PAUSE_INPUT, 0);
}

void CameraSession::AddUser(TransferUser& user) {
    if (!Listed(users_, user)) users_.push_back(&user);
}

void CameraSession::RemoveUser(TransferUser& user) { std::erase(users_, &user); }

bool CameraSession::HasUser(const TransferUser& user) const { return Listed(users_, user); }

void CameraSession::AddOptionListener(OptionListener& listener) {
    if (!Listed(listeners_, listener)) listeners_.push_back(&listener);
}

void CameraSession::RemoveOptionListener(OptionListener& listener) { std::erase(listeners_, &listener); }

void CameraSession::NotifyOptionChanged(uint32_t id) {
    TellStillListed(listeners_, false, [id](OptionListener& listener) { listener.OptionChanged(id); });
}

void CameraSession::Close() {
    // Every user stops before the transfer and the system go away, the
    // latest first. Users stay registered (the worker serves the next camera
    // too); an export takes itself off the list when it stops.
    TellStillListed(users_, true, [](TransferUser& user) { user.StopUsingTransfer(); });
    IOvSystem* system = OpenSystem();
    {
        CritSecLock guard(lock_);
        transfer_ = nullptr;
    }
    if (system) {
        system->StopInput(true);
        release_(typeId_);
    }
    {
        CritSecLock guard(lock_);
        system_ = nullptr;
    }
    name_.clear();
    snapshots_.Clear();
}

}  // namespace AppGui
