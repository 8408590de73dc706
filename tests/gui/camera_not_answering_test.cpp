// A camera that stops answering (one library call fails on every call from
// some moment on, as with a pulled cable): the event log tells each failure
// once, the status bar says the camera does not answer, and closing the
// camera and the window still works. A close that hangs ends the whole run
// through the watchdog instead of stalling it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "AppGui/AppState.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Resources/resource.h"
#include "GuiTestSupport.h"
#include "Render/PrivateRenderer.h"
#include "ovlib3_sim.h"
#include "support/MessageBoxCatcher.h"

namespace {

using guitest::PumpFor;
using guitest::PumpUntil;

// Ends the process when the case has not finished in time.
class Watchdog {
public:
    explicit Watchdog(std::string what)
        : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), thread_([this, what] {
              if (WaitForSingleObject(done_, 30000) == WAIT_OBJECT_0) return;
              std::fprintf(stderr, "%s: the viewer hangs\n", what.c_str());
              std::fflush(stderr);
              TerminateProcess(GetCurrentProcess(), 3);
          }) {}
    ~Watchdog() {
        SetEvent(done_);
        thread_.join();
        CloseHandle(done_);
    }

private:
    HANDLE done_;
    std::thread thread_;
};

struct Case {
    const char* name;
    int type;  // 1 ZEL (live frames), 3 VEXT (its setup mode's live frames)
    const char* call;
};

const Case kCases[] = {
    {"ZelReady", 1, "OvLib3InDInterfaceQueryReady"},  {"ZelBlock", 1, "OvLib3InDInterfaceBeginBlock"},
    {"ZelType", 1, "OvLib3InDInterfaceGetType"},      {"ZelCompare", 1, "OvLib3DataHeaderCompare"},
    {"VextReady", 3, "OvLib3InDInterfaceQueryReady"}, {"VextBlock", 3, "OvLib3InDInterfaceBeginBlock"},
    {"VextType", 3, "OvLib3InDInterfaceGetType"},     {"VextCompare", 3, "OvLib3DataHeaderCompare"},
    {"VextCommand", 3, "OvLib3CallCInterface_0"},     {"VextStatus", 3, "OvLib3CallCInterface_1"},
};

class CameraNotAnswering : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        if (window_ && window_->Handle()) DestroyWindow(window_->Handle());
        guitest::Pump();
        window_.reset();
        OvSimReset();
        DeleteFileW(profile_.c_str());
    }
    // Log lines that name the failing call.
    int Reports(const std::string& call) {
        const std::wstring name(call.begin(), call.end());
        int count = 0;
        for (const std::wstring& line : window_->OutputPane()->LogPane().Lines())
            count += line.find(name) != std::wstring::npos;
        return count;
    }

    const std::wstring profile_ = guitest::ScratchFile(L"ov-not-answering.ovp");
    std::unique_ptr<AppGui::MainWindow> window_;
};

TEST_P(CameraNotAnswering, IsToldOnceAndStillCloses) {
    const Case& c = GetParam();
    const Watchdog watchdog(c.name);
    OvSimReset();
    OvSimSetFastMode(1);
    WritePrivateProfileStringW(L"SYSTEM", L"TYPE_ID", std::to_wstring(c.type).c_str(), profile_.c_str());
    WritePrivateProfileStringW(L"SYSTEM", L"NAME", L"x", profile_.c_str());
    WritePrivateProfileStringW(L"SERIA", L"Value", L"0", profile_.c_str());  // no frames saved
    Render::PrivateRenderer& renderer = AppState::Get().Renderer();
    window_ = std::make_unique<AppGui::MainWindow>(AppState::Get().Session(), renderer, profile_);
    ASSERT_NE(window_->CreateMain(), nullptr);
    ShowWindow(window_->Handle(), SW_SHOW);
    double rate = 0;
    ASSERT_TRUE(PumpUntil([&] { return renderer.GetFrameRate(&rate) && rate > 0; }));

    MessageBoxCatcher catcher;
    MessageBoxCatcher::Forget();
    OvSimFailCall(c.call, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return window_->StatusText(3) == L"Камера не отвечает"; }));
    PumpFor(1000);  // the worker tries again and again meanwhile
    EXPECT_EQ(Reports(c.call), 1);
    EXPECT_TRUE(MessageBoxCatcher::Boxes().empty());

    // The camera still fails while it is closed, then the window is closed as a user would.
    SendMessageW(window_->Handle(), WM_COMMAND, ID_CAMERA_CLOSE, 0);
    EXPECT_FALSE(window_->IsSystemOpen());
    PostMessageW(window_->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !window_->Handle(); }));
    EXPECT_FALSE(renderer.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraNotAnswering, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
