#pragma once
// Putting a camera into the process-wide session the way a test needs it.
#include <cstdint>

#include "AppGui/AppState.h"
#include "Lib3Wrapper/Exports.h"

// Selects `system`'s transfer of that mode and makes it the session's open one.
inline bool UseTransferOf(DllModule::Lib3Wrapper::OvTypeLib::IOvSystem* system, uint32_t mode) {
    DllModule::Lib3Wrapper::OvTypeLib::IOvDataTransfer* transfer = nullptr;
    if (!system || !system->GetDataTransfer(mode, &transfer)) return false;
    AppState::Get().Session().UseTransfer(transfer);
    return true;
}

// Creates a system of the type through the camera library and puts it into the session.
inline bool CreateInSession(uint32_t type, DllModule::Lib3Wrapper::OvTypeLib::IOvLogger* logger) {
    DllModule::Lib3Wrapper::OvTypeLib::IOvSystem* system = nullptr;
    if (!DllModule::Lib3Wrapper::Lib3CreateSystem(type, &system, logger) || !system) return false;
    AppState::Get().Session().Adopt(type, system);
    return true;
}
