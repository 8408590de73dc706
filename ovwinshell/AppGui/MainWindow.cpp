/*
 * The program's main window. It builds the rebar with its toolbars and the status bar, and sends
 * menu and toolbar commands to the camera session and the renderer. It turns the program's private
 * messages into status texts, log entries and zoom changes. The flags systemOpen_, paused_,
 * series_, showStatistics_ and showSaturation_ are the state that UpdateUi hands to
 * ApplyCommandStates after changes and on every idle pass. OnCreate sets up and starts the
 * renderer's display; OnDestroy closes the camera, stops the renderer and writes the window
 * rectangle and the statistics choice to the preferences. Status parts: 0 notes, 1 zoom, 2 type
 * info, 3 frame rate, 4 saturation.
 */
#include "MainWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>

#include "AppGui/AppMessages.h"
#include "Common/AnsiText.h"
#include "AppGui/CommandStates.h"
#include "AppGui/FailureReport.h"
#include "AppGui/Framework/WaitCursor.h"
#include "AppGui/Dialogs/CDialogAbout.h"
#include "AppGui/Dialogs/CDlgPreferences.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Settings/Preferences.h"
#include "AppGui/Settings/Profile.h"
#include "AppGui/ZoomSteps.h"
#include "Lib3Wrapper/lib3datatypes.h"
#include "Lib3Wrapper/OvTypeLib/IOvEnum.h"
#include "Lib3Wrapper/OvTypeLib/IOvSystem.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "Lib3Wrapper/OvTypeLib/OptionLookup.h"
#include "Render/PrivateRenderer.h"
#include "AppGui/Resources/resource.h"

namespace AppGui {

using namespace DllModule::Lib3Wrapper;
using namespace DllModule::Lib3Wrapper::OvTypeLib;

namespace {

using namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds;
constexpr int kStatusPartWidth = 130;
// The zoom part is wider: its longest caption is (Масштаб "По ширине").
constexpr int kZoomPartWidth = 180;
// The saturation part, right of the frame rate: " Насыщено: 1048576 (100.00%)".
constexpr int kSaturationPartWidth = 200;
const wchar_t* const kClassName = L"OvWinShell";

// Results longer than 511 characters are cut. The last element is set to zero because _vsnwprintf
// writes no terminator when it fills the whole count.
std::wstring Format(const wchar_t* format, ...) {
    wchar_t text[512];
    va_list args;
    va_start(args, format);
    _vsnwprintf(text, 511, format, args);
    va_end(args);
    text[511] = L'\0';
    return text;
}

// The first field of each entry is its image index in the toolbar bitmap; separators use none.
const TBBUTTON kMainButtons[] = {
    {0, ID_CAMERA_NEW, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {1, ID_CAMERA_OPEN, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {2, ID_CAMERA_SAVE, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {3, ID_CAMERA_CLOSE, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {0, 0, 0, BTNS_SEP, {}, 0, 0},
    {4, ID_ZOOM_100, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {5, ID_ZOOM_FIT, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {6, ID_ZOOM_IN, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {7, ID_ZOOM_OUT, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {0, 0, 0, BTNS_SEP, {}, 0, 0},
    {8, ID_PAUSE_INPUT, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, 0},
    {9, ID_SAVE_FRAME, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
};

const TBBUTTON kZelButtons[] = {
    {0, ID_ACQUIRE_ONE, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    {1, ID_SAVE_SERIES, TBSTATE_ENABLED, BTNS_CHECK, {}, 0, 0},
};

constexpr DWORD kToolbarStyle =
    WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;

}  // namespace

MainWindow::MainWindow(CameraSession& session, Render::PrivateRenderer& renderer, std::wstring profilePath)
    : session_(session), renderer_(renderer), profilePath_(std::move(profilePath)) {
    // The session calls OptionChanged on this window. The destructor unregisters it, so the
    // session must outlive the window.
    session_.AddOptionListener(*this);
}

MainWindow::~MainWindow() { session_.RemoveOptionListener(*this); }

WindowClassInfo MainWindow::ClassInfo() const {
    WindowClassInfo info;
    info.name = kClassName;
    info.background = SystemColourBrush(COLOR_WINDOW);
    info.icon = LoadIconW(ModuleInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    info.smallIcon = info.icon;
    return info;
}

// Two thirds of the work area, centred: the size the window restores to
// from maximised (a rectangle of CW_USEDEFAULT values gave it no size).
RECT MainWindow::RestoredRect() {
    // The fallback rectangle stays if SystemParametersInfoW fails. Example: a 1920x1040 work area
    // at 0,0 gives 1280x693 at 320,173.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const LONG width = (work.right - work.left) * 2 / 3, height = (work.bottom - work.top) * 2 / 3;
    const LONG left = work.left + (work.right - work.left - width) / 2;
    const LONG top = work.top + (work.bottom - work.top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

HWND MainWindow::CreateMain() {
    HMENU menu = LoadMenuW(ModuleInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    RECT rect = RestoredRect();
    HWND window =
        Create(nullptr, rect, LoadText(IDS_APP_TITLE).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, menu);
    // Without a window nothing owns the menu, so it is destroyed here; a menu attached to a window
    // is destroyed with that window.
    if (!window && menu) DestroyMenu(menu);
    return window;
}

bool MainWindow::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CREATE:
            result = OnCreate();
            return true;
        case WM_DESTROY:
            OnDestroy();
            // Breaks rather than returns, so Window::ProcessMessage also sees WM_DESTROY after the
            // teardown.
            break;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) OnSize();
            result = 0;
            return true;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam));
            result = 0;
            return true;
        case WM_TIMER:
            OnTimer(wParam);
            result = 0;
            return true;
        case WM_NOTIFY:
            result = OnNotify(reinterpret_cast<NMHDR*>(lParam));
            return true;
        case UWM_SHOW_OUTPUT:
            if (FrameAndOutput* inner = FrameAndOutputSplit()) {
                // The bar goes to three quarters of the height below the rebar, less 30 pixels;
                // example: 800 pixels gives 570.
                inner->SetPosition(ClientHeightBelowRebar() * 3 / 4 - 30);
                inner->UpdateLayout();
            }
            result = 0;
            return true;
        case UWM_STATUS_TICK:
            StatusTick();
            result = 0;
            return true;
        case UWM_SATURATION:
            ShowSaturationCount();
            result = 0;
            return true;
        case UWM_CAMERA_ANSWERS:
            // Shown at once, not after the second that spaces the refreshes.
            statusTicked_ = false;
            StatusTick();
            result = 0;
            return true;
        case UWM_REAPPLY_OPTIONS:
            if (CamOptionsChildPane* options = OptionsPane()) options->Reapply();
            result = 0;
            return true;
        case UWM_WRITE_OPTIONS:
            // lParam carries the target path. A zero lParam or a missing options pane writes
            // nothing.
            if (CamOptionsChildPane* options = OptionsPane(); options && lParam)
                options->Save(reinterpret_cast<const wchar_t*>(lParam));
            result = 0;
            return true;
        case WM_MOUSEWHEEL:
            // Ctrl + wheel over the picture zooms about the point under the cursor.
            if (!(GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) || !ZoomAboutCursor(GET_WHEEL_DELTA_WPARAM(wParam), lParam))
                return false;
            result = 0;
            return true;
        case UWM_CAPTURE_STATE:
            SetStatusText(0, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
            // A non-zero wParam disables the options host; zero enables it again.
            if (client_) EnableWindow(OptionsHost().Handle(), wParam == 0);
            result = 0;
            return true;
        case UWM_FRAME_VIEW:
            // Forwarded unchanged to the pane inside the zoom window.
            if (FrameZoomWindow* zoom = FrameZoom()) SendMessageW(zoom->Child().Handle(), message, wParam, lParam);
            result = 0;
            return true;
        case UWM_STATUS_NOTE:
            SetStatusText(0, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
            result = 0;
            return true;
        case UWM_FRAME_SAVED:
            if (series_) {
                // Each frame saved during a series raises the count in the status text; frames
                // saved outside a series change nothing here.
                ++seriesSaved_;
                ShowSeries(IDS_SERIES_RUNNING);
            }
            result = 0;
            return true;
        case UWM_FRAME_NOT_SAVED:
            ReportFrameNotSaved(wParam != 0, DWORD(lParam));
            result = 0;
            return true;
        case UWM_EXPOSURE_STARTED:
            // A countdown that is still running is not restarted; the exposure timer counts
            // countdownMs_ down.
            if (countdownMs_ <= 0) countdownMs_ = exposureMs_;
            result = 0;
            return true;
        default:
            break;
    }
    return Window::ProcessMessage(message, wParam, lParam, result);
}

LRESULT MainWindow::OnCreate() {
    HWND window = Handle();
    rebar_ = CreateWindowExW(0, REBARCLASSNAMEW, nullptr,
                             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_AUTOSIZE |
                                 RBS_VARHEIGHT | CCS_NODIVIDER,
                             0, 0, 0, 0, window, nullptr, ModuleInstance(), nullptr);
    mainToolbar_ =
        CreateToolbarEx(rebar_, kToolbarStyle, IDC_MAIN_TOOLBAR, MAIN_TOOLBAR_IMAGES, ModuleInstance(),
                        IDB_MAIN_TOOLBAR, kMainButtons, int(std::size(kMainButtons)), 16, 16, 16, 16, sizeof(TBBUTTON));
    if (mainToolbar_) {
        SetParent(mainToolbar_, rebar_);
        AddBand(mainToolbar_);
    }
    statusBar_ = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                 window, nullptr, ModuleInstance(), nullptr);
    showStatistics_ = Settings::Preferences().ShowStatistic();
    // A failed display setup returns -1, so the window's creation, and with it CreateMain, fails.
    if (!renderer_.InitDisplay(window)) return -1;
    renderer_.Start();
    menu_ = GetMenu(window);
    session_.SetMainWindow(window);
    SetWindowTextW(window, LoadText(IDS_APP_TITLE).c_str());
    // With a profile path the open command is posted, so it runs from the message loop after
    // creation has finished.
    if (!profilePath_.empty())
        PostMessageW(window, WM_COMMAND, ID_CAMERA_OPEN, 0);
    else
        UpdateUi();
    return 0;
}

void MainWindow::OnDestroy() {
    // Order: the camera closes first, then the renderer is told to quit, then the session drops
    // the window handle.
    CloseCamera();
    renderer_.SendCommand(Render::CommandQuit);
    session_.SetMainWindow(nullptr);
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    Settings::Preferences preferences;
    // The rectangle's result is taken first, so the || below cannot skip either write: both
    // settings are always attempted.
    const bool rectWritten = preferences.WriteMainWindowRect(rect);
    if (!preferences.WriteShowStatistic(showStatistics_) || !rectWritten)
        MessageBoxW(nullptr, FillIn(LoadText(IDS_SETTINGS_NOT_SAVED), {preferences.Path()}).c_str(),
                    LoadText(IDS_APP_TITLE).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    // Ends the message loop that wWinMain runs.
    PostQuitMessage(0);
}

void MainWindow::AddBand(HWND toolbar) {
    SIZE maximum{};
    SendMessageW(toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&maximum));
    REBARBANDINFOW band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_SIZE;
    band.fStyle = RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE;
    band.hwndChild = toolbar;
    // The band cannot shrink below the toolbar's full size, and it starts 20 pixels wider than
    // that.
    band.cxMinChild = maximum.cx;
    band.cyMinChild = maximum.cy;
    band.cx = maximum.cx + 20;
    // An index of -1 appends the band after the existing ones.
    SendMessageW(rebar_, RB_INSERTBANDW, WPARAM(-1), reinterpret_cast<LPARAM>(&band));
}

int MainWindow::RebarHeight() const {
    RECT rect{};
    if (rebar_) GetWindowRect(rebar_, &rect);
    return rect.bottom - rect.top;
}

int MainWindow::ClientHeightBelowRebar() const {
    RECT client{}, status{};
    GetClientRect(Handle(), &client);
    if (statusBar_) GetWindowRect(statusBar_, &status);
    // The 3 pixels are the gap OnSize leaves under the rebar. The result is at least 1. Example: a
    // 900-pixel client, 30-pixel rebar and 22-pixel status bar give 845.
    const int height = client.bottom - RebarHeight() - 3 - (status.bottom - status.top);
    return height > 1 ? height : 1;
}

void MainWindow::OnSize() {
    // A bare WM_SIZE makes the rebar and the status bar fit themselves to this window.
    if (rebar_) SendMessageW(rebar_, WM_SIZE, 0, 0);
    if (statusBar_) SendMessageW(statusBar_, WM_SIZE, 0, 0);
    RECT client{};
    GetClientRect(Handle(), &client);
    const int right = client.right - kSaturationPartWidth;
    // Right edges of the five parts: saturation takes the last 200 pixels, type info and frame
    // rate 130 each, zoom 180, and the note part the rest. Example: a 1200-pixel client gives 560,
    // 740, 870, 1000 and -1 (to the end).
    int parts[5] = {right - 2 * kStatusPartWidth - kZoomPartWidth, right - 2 * kStatusPartWidth,
                    right - kStatusPartWidth, right, -1};
    if (statusBar_) SendMessageW(statusBar_, SB_SETPARTS, 5, reinterpret_cast<LPARAM>(parts));
    if (client_) {
        const int top = client.top + RebarHeight() + 3;
        SetWindowPos(client_->Handle(), nullptr, 0, top, client.right, ClientHeightBelowRebar(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindow::SetStatusText(int part, const std::wstring& text) {
    if (statusBar_) SendMessageW(statusBar_, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring MainWindow::StatusText(int part) const {
    if (!statusBar_) return {};
    // The text length is in the low word. The buffer has room for the terminator and is then cut
    // back to the length.
    const LRESULT length = LOWORD(SendMessageW(statusBar_, SB_GETTEXTLENGTHW, part, 0));
    std::wstring text(size_t(length) + 1, L'\0');
    SendMessageW(statusBar_, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

void MainWindow::StartRenderer(uint32_t command) { renderer_.SendCommand(command); }

void MainWindow::OnCommand(UINT id) {
    switch (id) {
        case ID_APP_EXIT:
            DestroyWindow(Handle());
            break;
        case ID_APP_ABOUT: {
            IOvSystem* system = session_.OpenSystem();
            // The system's info text is shown only while a camera is open.
            CDialogAbout(systemOpen_ && system ? AnsiToWide(system->GetInfo()) : std::wstring()).DoModal(Handle());
            break;
        }
        case ID_SETTINGS_COMMON:
            CDlgPreferences(session_).DoModal(Handle());
            break;
        case ID_CAMERA_NEW:
            NewCamera();
            break;
        case ID_CAMERA_OPEN:
            OpenProfile();
            break;
        case ID_CAMERA_SAVE:
            SaveProfile();
            break;
        case ID_CAMERA_CLOSE:
            CloseCamera();
            break;
        case ID_ZOOM_100:
            SetZoom(kZoomNatural);
            break;
        case ID_ZOOM_FIT:
            SetZoom(kZoomFitWhole);
            break;
        case ID_ZOOM_IN:
            if (FrameZoomWindow* zoom = FrameZoom()) SetZoom(ZoomStepUp(zoom->Zoom()));
            break;
        case ID_ZOOM_OUT:
            if (FrameZoomWindow* zoom = FrameZoom()) SetZoom(ZoomStepDown(zoom->Zoom()));
            break;
        case ID_SHOW_STATISTICS:
            ToggleStatistics();
            break;
        case ID_SHOW_SATURATION:
            ToggleSaturation();
            break;
        case ID_PAUSE_INPUT:
            TogglePause();
            break;
        case ID_SAVE_FRAME:
            if (renderer_.SaveCurrentFrame()) {
                const std::wstring text = FillIn(LoadText(IDS_FRAME_SAVED), {renderer_.LastSavedPath()});
                SetStatusText(0, text);
                LogNote(session_.Logger(), text);
            }
            break;
        case ID_SAVE_SERIES:
            ToggleSeries();
            break;
        case ID_ACQUIRE_ONE:
            renderer_.AcquireOne();
            // A single acquisition also resumes paused input.
            if (paused_) {
                StartRenderer(Render::CommandRun);
                paused_ = false;
            }
            UpdateUi();
            break;
        default:
            break;
    }
}

void MainWindow::OnTimer(UINT_PTR id) {
    if (id == kSeriesTimer) {
        // Runs every 250 ms while a series in software-start mode is running.
        renderer_.AcquireOne();
    } else if (id == kExposureTimer) {
        if (countdownMs_ > 0) {
            // The timer fires every 100 ms, so each tick takes 100 ms off. When the count reaches
            // 0 or below, the note is cleared.
            countdownMs_ -= 100;
            if (countdownMs_ <= 0)
                SetStatusText(0, L"");
            else
                SetStatusText(0,
                              LoadText(IDS_EXPOSURE_LEFT) + std::to_wstring(countdownMs_) + LoadText(IDS_MILLISECONDS));
        }
    }
}

LRESULT MainWindow::OnNotify(NMHDR* header) {
    // Only tooltip text requests are answered.
    if (header->code != TTN_GETDISPINFOW) return 0;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const UINT id = UINT(header->idFrom);
    // tooltip_ is a member because the tooltip reads lpszText after this handler has returned.
    tooltip_ = LoadText(id);
    if (id == ID_PAUSE_INPUT && paused_) tooltip_ = LoadText(IDS_RESUME_INPUT);
    // The zoom buttons' ids are treated as one range from ID_ZOOM_100 to ID_ZOOM_OUT; their tips
    // end with the current zoom's caption.
    if (id >= ID_ZOOM_100 && id <= ID_ZOOM_OUT && FrameZoom()) tooltip_ += ZoomCaption(FrameZoom()->Zoom());
    info->lpszText = tooltip_.data();
    return 0;
}

void MainWindow::SetZoom(int zoom) {
    FrameZoomWindow* window = FrameZoom();
    if (!window) return;
    window->SetZoom(zoom);
    // Shows the zoom as clamped by the window, not the requested value.
    SetStatusText(1, ZoomCaption(window->Zoom()));
}

bool MainWindow::ZoomAboutCursor(int delta, LPARAM screenPoint) {
    FrameZoomWindow* window = FrameZoom();
    const POINT point{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    HWND under = WindowFromPoint(point);
    // Only a cursor over the zoom window or one of its descendants zooms; otherwise the wheel goes
    // back to the caller.
    if (!window || !under || (under != window->Handle() && !IsChild(window->Handle(), under))) return false;
    window->SetZoomAbout(delta > 0 ? ZoomStepUp(window->Zoom()) : ZoomStepDown(window->Zoom()), point);
    SetStatusText(1, ZoomCaption(window->Zoom()));
    return true;
}

void MainWindow::TogglePause() {
    if (!systemOpen_) return;
    if (paused_) {
        StartRenderer(Render::CommandRun);
        paused_ = false;
    } else {
        StartRenderer(Render::CommandPause);
        paused_ = true;
    }
    // The last frame rate would read as if frames still came.
    SetStatusText(3, paused_ ? LoadText(IDS_STATUS_PAUSED) : L"");
    UpdateUi();
}

// A running series shows its count and folder; its start and end are logged.
void MainWindow::ToggleSeries() {
    // A series needs the sync mode option; without it the command does nothing.
    if (!syncMode_) return;
    if (series_) {
        StopSeries();
    } else {
        int32_t mode = 0;
        // Only in software-start mode does this window trigger the acquisitions itself, one every
        // 250 ms.
        if (syncMode_->GetValue(&mode) && mode == kSyncSoftwareStart) SetTimer(Handle(), kSeriesTimer, 250, nullptr);
        series_ = true;
        seriesSaved_ = 0;
        renderer_.SetSeries(true);
        ShowSeries(IDS_SERIES_RUNNING);
        // The status text just set is the one that goes into the log.
        LogNote(session_.Logger(), StatusText(0));
    }
    UpdateUi();
}

void MainWindow::StopSeries() {
    // Repeated stops do nothing.
    if (!series_) return;
    series_ = false;
    KillTimer(Handle(), kSeriesTimer);
    renderer_.SetSeries(false);
    ShowSeries(IDS_SERIES_STOPPED);
    LogNote(session_.Logger(), StatusText(0));
}

void MainWindow::ShowSeries(UINT textId) {
    SetStatusText(0, FillIn(LoadText(textId), {std::to_wstring(seriesSaved_), session_.CaptureFolder()}));
}

void MainWindow::ToggleStatistics() {
    showStatistics_ = !showStatistics_;
    if (FrameAndOutput* inner = FrameAndOutputSplit()) {
        OutputPane()->ToggleStatistics();
        const int height = ClientHeightBelowRebar();
        // Hiding the statistics moves the bar to the full height, which collapses the second pane;
        // showing them puts it back at three quarters less 30.
        inner->SetPosition(showStatistics_ ? height * 3 / 4 - 30 : height);
        inner->UpdateLayout();
    }
    UpdateUi();
}

// The marks and the count come with the next drawn frame (at once while still).
void MainWindow::ToggleSaturation() {
    showSaturation_ = !showSaturation_;
    renderer_.SetSaturationMarking(showSaturation_);
    ShowSaturationCount();
    UpdateUi();
}

void MainWindow::ShowSaturationCount() {
    const Render::FrameSaturation saturation = renderer_.Saturation();
    const std::string count = saturation.CountAndShare();
    // The count text is widened byte by byte into wide characters.
    SetStatusText(4, showSaturation_ && saturation.on
                         ? FillIn(LoadText(IDS_STATUS_SATURATED), {std::wstring(count.begin(), count.end())})
                         : std::wstring());
}

void MainWindow::OptionChanged(uint32_t id) {
    if (id == kExposure) ExposureChanged();
}

void MainWindow::ExposureChanged() {
    int32_t value = 0;
    // On a failed read the previous exposure and timer stay. The value read is treated as
    // milliseconds.
    if (!exposure_ || !exposure_->GetValue(3, &value)) return;
    exposureMs_ = value;
    // Exposures of a second or more get the 100 ms countdown timer and the renderer's
    // long-exposure mode; shorter ones stop the timer.
    if (exposureMs_ < 1000)
        KillTimer(Handle(), kExposureTimer);
    else
        SetTimer(Handle(), kExposureTimer, 100, nullptr);
    renderer_.SetLongExposure(exposureMs_ >= 1000);
}

void MainWindow::StatusTick() {
    const DWORD now = GetTickCount();
    // Refreshes at most once a second. The unsigned subtraction keeps the comparison right when
    // GetTickCount wraps.
    if (statusTicked_ && now - lastStatusTick_ < 1000) return;
    double rate = 0;
    std::wstring fps;
    // Paused takes precedence over a camera that is not answering, which takes precedence over the
    // frame rate. If none applies, part 3 is cleared.
    if (paused_)
        fps = LoadText(IDS_STATUS_PAUSED);
    else if (systemOpen_ && !renderer_.CameraAnswers())
        fps = LoadText(IDS_CAMERA_NOT_ANSWERING);
    else if (renderer_.GetFrameRate(&rate))
        fps = Format(LoadText(IDS_STATUS_FPS).c_str(), rate);
    SetStatusText(3, fps);
    std::wstring typeInfo;
    IOvSystem* system = session_.OpenSystem();
    OVHANDLE iface = 0;
    if (systemOpen_ && system && system->GetCInterface(kSensorTemperature, 0, &iface)) {
        int32_t value = 0, second = 0;
        Lib3ErrorData err;
        // A return of zero or less is taken as success and the value is shown; anything else
        // leaves part 2 empty.
        if (OvLib3GetInfoScalarVal(iface, &value, &second, err) <= 0)
            typeInfo = LoadText(IDS_STATUS_TYPE_INFO) + std::to_wstring(value);
    }
    SetStatusText(2, typeInfo);
    lastStatusTick_ = now;
    statusTicked_ = true;
}

void MainWindow::ReportFrameNotSaved(bool series, DWORD error) {
    // The system text of the error fills the second "%s"; an error of 0 leaves it empty.
    const std::wstring text = FillIn(LoadText(IDS_FRAME_NOT_SAVED), {session_.CaptureFolder(), SystemErrorText(error)});
    SetStatusText(0, text);
    LogError(session_.Logger(), text);
    // A failure during a series also opens a message box titled with the series command's text.
    if (series)
        MessageBoxW(Handle(), (text + L"\n" + LoadText(IDS_SERIES_NOT_SAVED)).c_str(), LoadText(ID_SAVE_SERIES).c_str(),
                    MB_OK | MB_ICONERROR);
}

void MainWindow::UpdateUi() {
    ApplyCommandStates({.cameraOpen = systemOpen_,
                        .paused = paused_,
                        .series = series_,
                        .statistics = showStatistics_,
                        .saturation = showSaturation_},
                       menu_, {mainToolbar_, zelToolbar_});
}

bool MainWindow::OnIdle() {
    // On every idle pass the menu and toolbar states are brought up to date with the flags.
    UpdateUi();
    return false;
}

void MainWindow::CreateZelToolbar() {
    zelToolbar_ =
        CreateToolbarEx(rebar_, kToolbarStyle, IDC_ZEL_TOOLBAR, ZEL_TOOLBAR_IMAGES, ModuleInstance(), IDB_ZEL_TOOLBAR,
                        kZelButtons, int(std::size(kZelButtons)), 16, 16, 16, 16, sizeof(TBBUTTON));
    // The second band is added only when its toolbar was created.
    if (zelToolbar_) AddBand(zelToolbar_);
}

}  // namespace AppGui
