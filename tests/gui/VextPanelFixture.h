/*
 * Shared fixture for the VEXT recording panel tests. SetUp puts the camera simulator into fast,
 * deterministic mode and writes a fresh temp profile naming system type 3. It then opens a
 * MainWindow on the shared AppState session and renderer, pumping until the recording panel exists
 * and the status bar shows the setup text. Helpers drive the panel by sending WM_COMMAND,
 * WM_HSCROLL and combo-selection messages straight to it and read back its controls and toolbar.
 * TearDown dumps the log on failure, destroys the window and restores session and renderer state
 * that later tests share.
 */
#pragma once
// The VEXT recording panel in a main window with the simulated VEXT camera,
// for the panel's tests: message boxes answered and recorded, films written
// under panel_out/ of the working directory.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppGui/AppMessages.h"
#include "AppGui/AppState.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/VextControlPanel/VextCommandBar.h"
#include "DialogDriver.h"
#include "GuiTestSupport.h"
#include "Lib3Wrapper/OvTypeLib/OptionLookup.h"
#include "Render/ImageProcessor.h"
#include "Render/PrivateRenderer.h"
#include "ovlib3_sim.h"

namespace vextpanel {

using AppGui::MainWindow;
using AppGui::VextCommandBar;
using guitest::Pump;
using guitest::PumpUntil;
using namespace DllModule::Lib3Wrapper::OvTypeLib;

constexpr uint32_t kExposure = 0x400002;
constexpr uint32_t kSyncMode = 0x400004;
constexpr uint32_t kRecordMode = 0x400005;
constexpr uint32_t kFramePosition = 0x400007;
constexpr uint32_t kPretrigger = 0x40000D;
// 5120 is 20 × 256, so shifting it right by 8 loses nothing and the high-byte readout shows
// exactly 20.
constexpr uint32_t kBackgroundOffset = 5120;
// The pixel readout of a VEXT frame gives the high byte of each sample.
constexpr uint32_t kOffsetShown = kBackgroundOffset >> 8;

// Answers the message boxes this thread opens, in order (IDOK when no answer
// is queued), and records their captions and texts.
class BoxAnswers {
public:
    // One recorded box: caption is the box window's title, text is the label with control ID
    // 0xFFFF.
    struct Box {
        std::wstring caption, text;
    };
    // The hook procedure gets no user pointer, so it reaches the object through the static
    // instance_, which holds only the latest instance; the hook is set for the calling thread
    // only, so boxes opened on other threads are neither seen nor answered.
    BoxAnswers() {
        instance_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, &BoxAnswers::Proc, nullptr, GetCurrentThreadId());
    }
    // The hook is removed before instance_ is cleared, and Proc also checks instance_ for null.
    ~BoxAnswers() {
        UnhookWindowsHookEx(hook_);
        instance_ = nullptr;
    }
    // Answers are used first in, first out, one per new box; boxes beyond the queue get IDOK.
    // Example: after Then(IDYES), the first box gets IDYES and the second IDOK.
    void Then(int answer) { answers_.push_back(answer); }
    // Every box seen, in the order they were activated.
    std::vector<Box> boxes;

private:
    // At most 2047 characters are kept; a failing call leaves the zero-filled buffer, giving an
    // empty string.
    static std::wstring Text(HWND window) {
        wchar_t text[2048] = {};
        GetWindowTextW(window, text, 2048);
        return text;
    }
    // A window counts as a message box only if it has the dialog class #32770 and a child with ID
    // 0xFFFF, whose text is recorded. seen_ stops a box that is activated again from being
    // recorded and answered twice. The answer is posted, so the box handles the click in its own
    // modal loop after activation ends. The call always passes on to the next hook.
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        BoxAnswers* self = instance_;
        HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        if (self && code == HCBT_ACTIVATE && GetClassNameW(window, className, 16) &&
            std::wstring(className) == L"#32770" && GetDlgItem(window, 0xFFFF) && self->seen_.insert(window).second) {
            self->boxes.push_back({Text(window), Text(GetDlgItem(window, 0xFFFF))});
            int answer = IDOK;
            if (!self->answers_.empty()) {
                answer = self->answers_.front();
                self->answers_.pop_front();
            }
            // WM_COMMAND with BN_CLICKED and the answer's ID acts like pressing that button.
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Null outside an instance's lifetime, which Proc checks before touching it.
    static inline BoxAnswers* instance_ = nullptr;
    HHOOK hook_;
    std::deque<int> answers_;
    // Box windows already answered, so later activations of the same window are ignored.
    std::set<HWND> seen_;
};

// FilmFolder resolves panel_out through this call, and ListFilmForReaders through a relative path,
// so both agree only while the working directory stays the same.
inline std::wstring CurrentFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

// An empty folder under the working directory, for the films.
inline std::wstring FilmFolder(const std::wstring& name) {
    const std::wstring folder = CurrentFolder() + L"\\panel_out\\" + name;
    // The parent is created first because CreateDirectoryW makes only the last level; failures
    // when a folder already exists are ignored.
    CreateDirectoryW((CurrentFolder() + L"\\panel_out").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    WIN32_FIND_DATAW found{};
    // Deletes every file directly in the folder so a test sees only the films it writes;
    // DeleteFileW fails on the . and .. entries and on subfolders, which are left as they are.
    HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return folder;
}

// Each index is the text between the last '-' and the four-character extension. Example:
// film-0042.tif has its dash at 4, so substr(5, 13 - 4 - 5 = 4) gives "0042", which is 42. An
// empty folder gives an empty list. A part that is not a number makes std::stoi throw.
inline std::vector<int32_t> TiffIndexes(const std::wstring& folder) {
    std::vector<int32_t> indexes;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*.tif").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return indexes;
    do {
        const std::wstring name = found.cFileName;
        const size_t dash = name.rfind(L'-');
        indexes.push_back(std::stoi(name.substr(dash + 1, name.size() - dash - 5)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Sorted so tests can compare with an ascending list such as {2, 3, 4, 5}.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// One main window per test on the shared AppState session and renderer; panel_ points into that
// window and is refreshed by each OpenWindow.
class VextPanelTest : public ::testing::Test {
protected:
    // The simulator is set before OpenWindow so the camera the window opens from the profile runs
    // fast and deterministic.
    void SetUp() override {
        OvSimReset();
        OvSimSetFastMode(1);
        OvSimSetDeterministic(1, 31);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        profile_ = std::wstring(temp) + L"ov-vext-panel.ovp";
        // All-null arguments flush the cached profile before the file is deleted, so no setting
        // from an earlier test survives.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, profile_.c_str());
        DeleteFileW(profile_.c_str());
        // These two keys are the whole profile; any other option keeps its default unless a test
        // writes it and reopens the window.
        WritePrivateProfileStringW(L"SYSTEM", L"TYPE_ID", L"3", profile_.c_str());
        WritePrivateProfileStringW(L"SYSTEM", L"NAME", L"VEXT", profile_.c_str());
        OpenWindow(profile_);
    }
    // Any earlier window is destroyed first. The wait ends only when the panel exists and status
    // pane 0 shows the setup text. A failed ASSERT here leaves only this helper, with panel_
    // unchanged.
    void OpenWindow(const std::wstring& profile) {
        if (window_ && window_->Handle()) DestroyWindow(window_->Handle());
        window_ = std::make_unique<MainWindow>(AppState::Get().Session(), AppState::Get().Renderer(), profile);
        ASSERT_NE(window_->CreateMain(), nullptr);
        ShowWindow(window_->Handle(), SW_SHOW);
        ASSERT_TRUE(PumpUntil([&] { return Panel() && window_->StatusText(0) == L"Настройка"; }));
        // Cached only after the wait; it goes stale when this window is destroyed.
        panel_ = Panel();
    }
    void TearDown() override {
        // What the camera layer reported explains most failures here.
        if (HasFailure() && window_ && window_->Client())
            for (const std::wstring& line : window_->Client()->SecondPane().SecondPane().LogPane().Lines())
                ADD_FAILURE() << "log: " << std::string(line.begin(), line.end());
        // Pumping after DestroyWindow lets queued messages for the dying window run while the
        // MainWindow object still exists; reset comes last.
        if (window_ && window_->Handle()) DestroyWindow(window_->Handle());
        Pump();
        window_.reset();
        // The next tests' panes must not take this camera's type for theirs.
        AppState::Get().Session().Adopt(0, AppState::Get().Session().OpenSystem());
        // The capture folder and playback speed live in the shared session and renderer, which
        // outlive this window, so they are reset for the next test.
        AppState::Get().Session().SetCaptureFolder(L"");
        AppState::Get().Renderer().SetPlaybackSpeed(1.0);
    }
    // Null until the window has built its client area, which OpenWindow's wait relies on.
    VextCommandBar* Panel() {
        return window_->Client() ? window_->Client()->SecondPane().SecondPane().RecordingPanel() : nullptr;
    }
    void Command(UINT id) { SendMessageW(panel_->Handle(), WM_COMMAND, id, 0); }
    std::wstring Text(int id) { return DialogText(GetDlgItem(panel_->Handle(), id)); }
    static std::wstring DialogText(HWND window) {
        wchar_t text[1024] = {};
        GetWindowTextW(window, text, 1024);
        return text;
    }
    void SetText(int id, const std::wstring& text) { SetDlgItemTextW(panel_->Handle(), id, text.c_str()); }
    LRESULT Slider(int id, UINT message) { return SendMessageW(GetDlgItem(panel_->Handle(), id), message, 0, 0); }
    // The command buttons live on the panel's toolbar, so the query goes there and not to the
    // panel window.
    bool ButtonEnabled(UINT id) { return SendMessageW(panel_->Toolbar(), TB_ISBUTTONENABLED, id, 0) != 0; }
    // CB_SETCURSEL sends no notification, so CBN_SELCHANGE is sent to the panel by hand, carrying
    // the combo's handle as a real change would.
    void ChooseFormat(int format) {
        HWND list = GetDlgItem(panel_->Handle(), IDC_VEXT_FORMAT);
        SendMessageW(list, CB_SETCURSEL, format, 0);
        SendMessageW(panel_->Handle(), WM_COMMAND, MAKEWPARAM(IDC_VEXT_FORMAT, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    // TBM_SETPOS does not notify the parent, so the panel is sent WM_HSCROLL with
    // SB_THUMBPOSITION, as when a drag ends.
    void Scroll(int id, int position) {
        HWND slider = GetDlgItem(panel_->Handle(), id);
        SendMessageW(slider, TBM_SETPOS, TRUE, position);
        SendMessageW(panel_->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position),
                     reinterpret_cast<LPARAM>(slider));
    }
    // Records a film and waits for playback.
    void Record() {
        // The command is sent synchronously, but the recording finishes later, so messages are
        // pumped until the panel reports playback mode.
        Command(ID_VEXT_RECORD);
        ASSERT_TRUE(PumpUntil([&] { return panel_->CurrentMode() == VextCommandBar::ModePlayback; }));
    }
    // The frame slider's range maximum, used as the film's last frame index: frames run 0..Last().
    int32_t Last() { return int32_t(Slider(IDC_VEXT_FRAME_SLIDER, TBM_GETRANGEMAX)); }
    // Waits, like Record, until the panel is back in playback mode, so the exported files can be
    // checked right after.
    void Save() {
        Command(ID_VEXT_SAVE);
        ASSERT_TRUE(PumpUntil([&] { return panel_->CurrentMode() == VextCommandBar::ModePlayback; }));
    }
    // The state a finished recording or export must leave: the playback status text, all seven
    // command buttons enabled, the frame slider enabled and the saving progress bar hidden.
    void ExpectPlaybackControls() {
        EXPECT_EQ(window_->StatusText(0), L"Просмотр");
        for (UINT id : {ID_VEXT_SETUP, ID_VEXT_RECORD, ID_VEXT_STEP_BACK, ID_VEXT_PLAY_BACK, ID_VEXT_PLAY, ID_VEXT_STEP,
                        ID_VEXT_SAVE})
            EXPECT_TRUE(ButtonEnabled(id)) << id;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel_->Handle(), IDC_VEXT_FRAME_SLIDER)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel_->Handle(), IDC_VEXT_SAVING_PROGRESS)));
    }
    IOvOption* Option(uint32_t id) { return FindSystemOption(AppState::Get().Session().OpenSystem(), id); }

    // A few pixels of the frame view as the screen shows them.
    std::vector<COLORREF> Picture() {
        HWND view = window_->FrameZoom()->Child().Handle();
        std::vector<COLORREF> pixels;
        HDC dc = GetDC(view);
        for (int i = 0; i < 64; ++i) pixels.push_back(GetPixel(dc, 12 + (i % 8) * 37, 9 + (i / 8) * 29));
        ReleaseDC(view, dc);
        return pixels;
    }

    std::wstring profile_;
    // Declared before window_, so it is built before the window and destroyed after it, keeping
    // the hook active while the window opens and closes.
    BoxAnswers answers_;
    std::unique_ptr<MainWindow> window_;
    VextCommandBar* panel_ = nullptr;
};

// Lists a film under panel_out/ for check_panel_films.sh, which reads it with
// ffprobe and expects `frames` frames (the list starts empty in each run).
inline void ListFilmForReaders(const std::wstring& relative, uint32_t frames) {
    // The static flag truncates on the first call in the process and appends after that. Nothing
    // is written if panel_out does not exist yet; FilmFolder creates it. Each wide character is
    // narrowed one to one, which keeps ASCII paths as they are.
    static bool first = true;
    std::ofstream list("panel_out\\films.txt", first ? std::ios::trunc : std::ios::app);
    first = false;
    list << std::string(relative.begin(), relative.end()) << " " << frames << "\n";
}

}  // namespace vextpanel
