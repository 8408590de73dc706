// The film soak: the viewer's own main window with a VEXT profile and the
// simulated camera in its fast mode, driven through its recording panel in
// cycles of record -> play -> export (AVI and TIFF in turn) -> setup. Each
// cycle prints its resident memory, handle and GDI object counts, and each
// film as "FILM <path> <frames the viewer said>" for the script to read.
//   ovsoak.exe <profile.ovp> <film folder> [cycles]
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <memory>
#include <string>

#include "AppGui/AppState.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Panes/ViewOutputPane.h"
#include "AppGui/VextControlPanel/VextCommandBar.h"
#include "resource.h"
#include "ovlib3_sim.h"
#include "support/MessagePump.h"

namespace {

using AppGui::VextCommandBar;
using ovtest::Pump;
using ovtest::PumpFor;
using ovtest::PumpUntil;

// The film-loss question before setup is answered yes; other boxes are
// printed and closed.
LRESULT CALLBACK AnswerBoxes(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    if (code == HCBT_ACTIVATE && GetClassNameW(window, name, 16) && std::wstring(name) == L"#32770") {
        wchar_t text[1024] = {};
        GetWindowTextW(GetDlgItem(window, 0xFFFF), text, 1024);
        const bool question = GetDlgItem(window, IDYES) != nullptr;
        if (!question) std::printf("BOX %ls\n", text);
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(question ? IDYES : IDOK, BN_CLICKED), 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void PrintUsage(int cycle) {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    // Where the count is not kept (Wine answers 0), the open handles are
    // found by asking each handle value for its flags.
    DWORD handles = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &handles) || handles == 0)
        for (uintptr_t value = 4; value < (1u << 18); value += 4) {
            DWORD flags = 0;
            handles += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
        }
    std::printf("CYCLE %d rss_kb %llu handles %lu gdi %lu user %lu\n", cycle,
                static_cast<unsigned long long>(memory.WorkingSetSize / 1024), handles,
                GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ovsoak <profile.ovp> <film folder> [cycles]\n");
        return 2;
    }
    const std::wstring folder = argv[2];
    const int cycles = argc > 3 ? _wtoi(argv[3]) : 50;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);
    OvSimSetFastMode(1);
    HHOOK hook = SetWindowsHookExW(WH_CBT, &AnswerBoxes, nullptr, GetCurrentThreadId());
    AppState& state = AppState::Get();
    auto window = std::make_unique<AppGui::MainWindow>(state.Session(), state.Renderer(), argv[1]);
    if (!window->CreateMain()) return 1;
    ShowWindow(window->Handle(), SW_SHOW);
    VextCommandBar* panel = nullptr;
    if (!PumpUntil([&] {
            return (panel = window->OutputPane() ? window->OutputPane()->RecordingPanel() : nullptr) != nullptr;
        }))
        return 1;
    state.Session().SetCaptureFolder(folder);
    auto command = [&](UINT id) { SendMessageW(panel->Handle(), WM_COMMAND, id, 0); };
    auto setText = [&](int id, const std::wstring& text) { SetDlgItemTextW(panel->Handle(), id, text.c_str()); };
    auto mode = [&] { return panel->CurrentMode(); };
    int failures = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        command(ID_VEXT_RECORD);
        if (!PumpUntil([&] { return mode() == VextCommandBar::ModePlayback; })) ++failures;
        command(ID_VEXT_PLAY);
        PumpFor(300);
        command(ID_VEXT_STOP);
        const bool avi = cycle % 2 == 1;
        HWND format = GetDlgItem(panel->Handle(), IDC_VEXT_FORMAT);
        SendMessageW(format, CB_SETCURSEL, avi ? 0 : 1, 0);
        SendMessageW(panel->Handle(), WM_COMMAND, MAKEWPARAM(IDC_VEXT_FORMAT, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(format));
        const std::wstring film = folder + L"\\soak-" + std::to_wstring(cycle) + L".avi";
        setText(IDC_VEXT_FILE, film);
        setText(IDC_VEXT_FIRST, L"0");
        setText(IDC_VEXT_LAST, L"4");
        command(ID_VEXT_SAVE);
        if (!PumpUntil([&] { return mode() == VextCommandBar::ModePlayback; })) ++failures;
        wchar_t told[512] = {};
        GetDlgItemTextW(panel->Handle(), IDC_VEXT_STATUS, told, 512);
        const wchar_t* saved = wcsstr(told, L"Сохранено ");
        const int frames = saved ? _wtoi(saved + 10) : -1;
        if (avi) {
            std::printf("FILM avi %ls %d\n", film.c_str(), frames);
        } else {
            // The TIFF files are counted and removed here.
            int files = 0;
            WIN32_FIND_DATAW found{};
            HANDLE search = FindFirstFileW((folder + L"\\*.tif").c_str(), &found);
            for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
                ++files;
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
            }
            if (search != INVALID_HANDLE_VALUE) FindClose(search);
            std::printf("FILM tif %d %d\n", files, frames);
        }
        command(ID_VEXT_SETUP);
        if (!PumpUntil([&] { return mode() == VextCommandBar::ModeSetup; })) ++failures;
        PumpFor(100);
        PrintUsage(cycle);
    }
    DestroyWindow(window->Handle());
    Pump();
    window.reset();
    UnhookWindowsHookEx(hook);
    std::printf("FAILURES %d\n", failures);
    return failures ? 1 : 0;
}
