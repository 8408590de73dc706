// Every library call of the camera-core surface is made to fail in turn, at
// several positions of a full open-read-acquire-close round (for VEXT: live,
// recording and playback). Whatever fails, the layer answers with false and
// one report, never crashes, leaves no acquisition lock held and no library
// handle behind.
#include <windows.h>

#include <set>
#include <string>

#include "support/AcquireHelpers.h"
#include "support/CameraFixture.h"

namespace ovtest {
namespace {

const char* const kFunctions[] = {
    "OvLib3ErrorDataCreate",
    "OvLib3ErrorSPrintf",
    "OvLib3SystemCreate",
    "OvLib3SystemInit",
    "OvLib3SystemDestroy",
    "OvLib3SystemGetCInterface",
    "OvLib3SystemGetOptionCInterface",
    "OvLib3SystemGetInDInterface",
    "OvLib3CallCInterface_0",
    "OvLib3CallCInterface_1",
    "OvLib3ListGetStdList",
    "OvLib3ListGetStdListML",
    "OvLib3ListGetAll",
    "OvLib3ListGetString",
    "OvLib3OptionGetEnumVal",
    "OvLib3OptionSetEnumVal",
    "OvLib3OptionQueryEnumVal",
    "OvLib3OptionNextScalarUnit",
    "OvLib3OptionQueryScalarUnit",
    "OvLib3OptionGetScalar",
    "OvLib3OptionSetScalar",
    "OvLib3OptionRelScalar",
    "OvLib3OptionGetScalarRange",
    "OvLib3GetInfoScalarVal",
    "OvLib3OptionGetRect",
    "OvLib3OptionSetRect",
    "OvLib3OptionMinRect",
    "OvLib3OptionMaxRect",
    "OvLib3DataheaderCreate",
    "OvLib3DataheaderInit",
    "OvLib3DataheaderFree",
    "OvLib3DataheaderCopy",
    "OvLib3DataHeaderCompare",
    "OvLib3DataheaderGetType",
    "OvLib3DataheaderGetU32",
    "OvLib3DataheaderSetU32",
    "OvLib3Codec",
    "OvLib3InDInterfaceGetType",
    "OvLib3InDInterfaceQueryReady",
    "OvLib3InDInterfaceWait",
    "OvLib3InDInterfaceBeginBlock",
    "OvLib3InDInterfaceEndBlock",
    "OvLib3InDInterfaceStartDma",
    "OvLib3InDInterfaceQueryDmaEnd",
    "OvLib3InDInterfaceCancelDma",
    "OvLib3InDInterfaceTransfer",
    "OvLib3InDInterfacePIOTransfer",
    "OvLib3InDInterfaceGetAddOnAtributeTotal",
    "OvLib3InDInterfaceGetAddOnAtributeNum",
    "OvLib3DmaCreateContext",
    "OvLib3DmaFreeContext",
};

// A failed release leaves the library's object alive by the library's own choice.
bool IsRelease(const std::string& name) {
    return name == "OvLib3SystemDestroy" || name == "OvLib3DataheaderFree" || name == "OvLib3DmaFreeContext" ||
           name == "OvLib3ErrorDataFree";
}

// Reads every option the way the options pane and the profile writer do.
bool ReadOptions(IOvSystem* system) {
    bool ok = true;
    IOvEnum* options = nullptr;
    system->GetOptions(&options);
    void* item = nullptr;
    for (bool more = options->First(nullptr, nullptr, &item); more; more = options->Next(nullptr, nullptr, &item)) {
        auto* option = static_cast<IOvOption*>(item);
        int32_t a, b, c, d;
        if (IOvScalarOption* scalar = option->AsScalar()) {
            if (option->GetKind() == OptionKindInfo) {
                ok &= scalar->GetInfoValue(&a, &b);
                continue;
            }
            ok &= scalar->GetValue(0, &a) && scalar->GetRange(0, &b, &c) && scalar->SetValue(0, a);
            const char* name = nullptr;
            IOvEnum* units = nullptr;
            scalar->GetUnits(&units);
            uint32_t unit = 0;
            if (units->First(&unit, nullptr, nullptr)) scalar->GetUnitName(unit, &name);
        } else if (IOvEnumOption* enumOption = option->AsEnum()) {
            const char* name = nullptr;
            ok &= enumOption->GetValue(&a) && enumOption->SetValue(a);
            enumOption->GetValueName(a, &name);
        } else if (IOvRectOption* rect = option->AsRect()) {
            ok &= rect->GetRect(&a, &b, &c, &d) && rect->GetMinRect(&a, &b, &c, &d) && rect->GetMaxRect(&a, &b, &c, &d);
        }
    }
    return ok;
}

constexpr uint32_t kRegion = 0x400006;
constexpr uint32_t kFramePosition = 0x400007;
constexpr uint32_t kSyncMode = 0x400004;
constexpr int32_t kSyncInternal = 6;

IOvOption* Option(IOvSystem* system, uint32_t id) {
    IOvEnum* options = nullptr;
    system->GetOptions(&options);
    void* item = nullptr;
    return options->Find(id, 0, &item) ? static_cast<IOvOption*>(item) : nullptr;
}

// True when another thread can take the transfer's acquisition lock: no
// failure may leave it held.
bool AcquisitionLockFree(IOvDataTransfer* transfer) {
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* argument) -> DWORD {
            static_cast<IOvDataTransfer*>(argument)->EnableBackground(false);
            return 0;
        },
        transfer, 0, nullptr);
    const bool free = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return free;
}

// A VEXT camera's whole cycle on a small region: live frames, a recording,
// then playback of two of its frames.
bool VextCycle(IOvSystem* system, bool* lockFree) {
    IOvDataTransfer* transfer = nullptr;
    IOvOption* region = Option(system, kRegion);
    IOvOption* length = Option(system, kFramePosition);
    // An option the layer could not read is simply missing; the cycle goes on without it.
    bool ok = (!region || region->AsRect()->SetRect(0, 0, 128, 16)) &&
              (!length || length->AsScalar()->SetValue(0, 8)) && system->GetDataTransfer(0, &transfer);
    for (int i = 0; i < 2 && ok; ++i) ok = Grab(transfer).ok;
    // Live mode leaves the camera waiting for a trigger edge; the user's own
    // synchronisation comes back before a recording, as the viewer reapplies it.
    IOvOption* sync = Option(system, kSyncMode);
    if (ok) ok = (!sync || sync->AsEnum()->SetValue(kSyncInternal)) && system->GetDataTransfer(1, &transfer);
    int32_t state = 0;
    // The complete film gives its newest frame once, then its end.
    if (ok) ok = Grab(transfer).ok && !Grab(transfer).ok && transfer->GetState(&state) && state == 1;
    if (ok) ok = system->StopInput(true);
    if (ok) ok = system->GetDataTransfer(2, &transfer);
    if (ok) ok = Grab(transfer, 1).ok && Grab(transfer, 7).ok;
    if (transfer) *lockFree = AcquisitionLockFree(transfer);
    return ok;
}

bool Round(uint32_t type, bool* lockFree) {
    IOvEnum* types = nullptr;
    Lib3GetSystemTypes(&types);
    IOvSystem* system = nullptr;
    if (!Lib3CreateSystem(type, &system, &Logger())) return false;
    bool ok = ReadOptions(system) && system->Init() && ReadOptions(system);
    if (ok && type == kVext) {
        ok = VextCycle(system, lockFree);
    } else if (ok) {
        IOvDataTransfer* transfer = nullptr;
        ok = system->GetDataTransfer(0, &transfer);
        for (int i = 0; i < 3 && ok; ++i) ok = Grab(transfer).ok;
    }
    Lib3ReleaseSystem(type);
    return ok;
}

class FaultSweepTest : public CameraTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FaultSweepTest, EveryFailureIsReportedAndNothingLeaks) {
    const uint32_t type = GetParam();
    bool lockFree = true;
    ASSERT_TRUE(Round(type, &lockFree));
    ASSERT_EQ(Logger().Count(), 0u);
    ASSERT_EQ(OvSimLiveHandles(), baselineHandles_);

    for (const char* function : kFunctions) {
        OvSimReset();
        OvSimSetFastMode(1);
        Round(type, &lockFree);
        const uint32_t calls = OvSimCallCount(function);
        std::set<uint32_t> positions;
        for (uint32_t n = 1; n <= 6 && n <= calls; ++n) positions.insert(n);
        if (calls > 0) positions.insert(calls / 2 + 1), positions.insert(calls);

        for (uint32_t nth : positions) {
            OvSimReset();
            OvSimSetFastMode(1);
            Logger().Clear();
            // A failed release earlier in the sweep may have left an object behind for good.
            const uint32_t before = OvSimLiveHandles();
            OvSimFailCall(function, nth, 0);
            lockFree = true;
            bool ok = Round(type, &lockFree);
            auto lines = Logger().Lines();
            SCOPED_TRACE(std::string(function) + " call " + std::to_string(nth) + " of " + std::to_string(calls));
            if (!ok) {
                EXPECT_FALSE(lines.empty()) << "a false result without a report";
            }
            EXPECT_LE(lines.size(), 1u) << "one failure, one report";
            EXPECT_TRUE(lockFree) << "the acquisition lock was left held";
            for (const std::string& line : lines) EXPECT_EQ(line.rfind("*** Error ***\n", 0), 0u) << line;
            if (!IsRelease(function)) {
                EXPECT_EQ(OvSimLiveHandles(), before)
                    << "errors " << OvSimLiveHandlesOf(OVSIM_KIND_ERROR_DATA) << ", headers "
                    << OvSimLiveHandlesOf(OVSIM_KIND_DATA_HEADER) << ", systems "
                    << OvSimLiveHandlesOf(OVSIM_KIND_SYSTEM) << ", DMA contexts "
                    << OvSimLiveHandlesOf(OVSIM_KIND_DMA_CONTEXT);
            }
        }
    }
    EXPECT_EQ(Logger().BadBlocks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cameras, FaultSweepTest, ::testing::Values(kZelMono, kZelColour, kVext));

}  // namespace
}  // namespace ovtest
