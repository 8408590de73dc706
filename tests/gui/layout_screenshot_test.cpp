// Not a check: scripts/layout-screenshots.sh photographs the panes with the
// most text in them, to look at their alignment and clipping. A colour ZEL
// camera in the maximised main window with its statistics shown, then the
// New dialog with every camera type listed and the last one picked.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "AppGui/AppState.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Resources/dialogs_resource.h"
#include "AppGui/Resources/resource.h"
#include "DialogDriver.h"
#include "GuiTestSupport.h"
#include "ovlib3_sim.h"

namespace {

using guitest::Pump;

TEST(LayoutScreenshots, ShowForScreenshots) {
    const char* folder = std::getenv("OV_LAYOUT_SCREENSHOT_DIR");
    if (!folder) GTEST_SKIP() << "only for scripts/layout-screenshots.sh";
    const std::string dir = folder;
    // Tells the script the screen is ready and waits (pumping) until it has its picture.
    auto hold = [&](const std::string& name) {
        std::ofstream(dir + "\\" + name + ".ready") << name;
        const std::string done = dir + "\\" + name + ".done";
        for (int i = 0; i < 3000 && GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
            Pump();
            Sleep(20);
        }
    };
    OvSimReset();
    OvSimSetFastMode(1);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring profile = std::wstring(temp) + L"ov-layout-shot.ovp";
    DeleteFileW(profile.c_str());
    WritePrivateProfileStringW(L"SYSTEM", L"TYPE_ID", L"2", profile.c_str());
    WritePrivateProfileStringW(L"SYSTEM", L"NAME", L"ZEL", profile.c_str());
    WritePrivateProfileStringW(L"SERIA", L"Value", L"0", profile.c_str());

    auto window = std::make_unique<AppGui::MainWindow>(AppState::Get().Session(), AppState::Get().Renderer(), profile);
    ASSERT_NE(window->CreateMain(), nullptr);
    ShowWindow(window->Handle(), SW_MAXIMIZE);
    ASSERT_TRUE(guitest::PumpUntil([&] { return window->IsSystemOpen(); }));
    SendMessageW(window->Handle(), WM_COMMAND, ID_SHOW_STATISTICS, 0);
    guitest::PumpUntil([&] { return false; });  // a few seconds of live frames
    hold("options");

    guitest::DialogDriver dialogs;
    dialogs.Then([&](HWND dialog) {
        HWND types = GetDlgItem(dialog, IDC_CAMERA_TYPE);
        const LRESULT last = SendMessageW(types, CB_GETCOUNT, 0, 0) - 1;
        SendMessageW(types, CB_SETCURSEL, WPARAM(last), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CAMERA_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        hold("new");
        SendMessageW(types, CB_SHOWDROPDOWN, TRUE, 0);
        hold("new-list");
        SendMessageW(types, CB_SHOWDROPDOWN, FALSE, 0);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageW(window->Handle(), WM_COMMAND, ID_CAMERA_NEW, 0);
    SendMessageW(window->Handle(), WM_COMMAND, ID_SHOW_STATISTICS, 0);  // kept in the preferences
    DestroyWindow(window->Handle());
    Pump();

    // A VEXT camera with its statistics: the recording panel's tab stays behind.
    WritePrivateProfileStringW(L"SYSTEM", L"TYPE_ID", L"3", profile.c_str());
    window = std::make_unique<AppGui::MainWindow>(AppState::Get().Session(), AppState::Get().Renderer(), profile);
    ASSERT_NE(window->CreateMain(), nullptr);
    ShowWindow(window->Handle(), SW_MAXIMIZE);
    ASSERT_TRUE(guitest::PumpUntil([&] { return window->IsSystemOpen(); }));
    SendMessageW(window->Handle(), WM_COMMAND, ID_SHOW_STATISTICS, 0);
    guitest::PumpUntil([&] { return false; });
    hold("vext-statistics");
    SendMessageW(window->Handle(), WM_COMMAND, ID_SHOW_STATISTICS, 0);
    DestroyWindow(window->Handle());
    Pump();
    DeleteFileW(profile.c_str());
}

}  // namespace
