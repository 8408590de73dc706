// A look at the shell's building blocks together: the menu, accelerators,
// icon and toolbar bitmaps of the resources, a status bar, and the client
// area's nest of split, scrolling and zoom windows with stand-in panes.
// Not the program: nothing here talks to a camera.
//
//   ovshellpreview.exe [--exit-after <milliseconds>]
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>
#include <memory>

#include "AppGui/Framework/AcceleratorFilter.h"
#include "AppGui/Framework/MyMessageLoop.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Framework/ScrollableWindow.h"
#include "AppGui/Framework/SplittedWindow.h"
#include "AppGui/Framework/ZoomWindow.h"
#include "AppGui/ZoomSteps.h"
#include "resource.h"

namespace {

using namespace AppGui;

// A fixed-size pane with a caption, standing in for the options pane.
class OptionsStandIn : public Window {
protected:
    // Registers the class with the system button-face brush as background, so the pane erases to
    // the dialog colour before the captions are drawn on it.
    WindowClassInfo ClassInfo() const override {
        WindowClassInfo info;
        info.name = L"OvPreviewOptions";
        info.background = SystemColourBrush(COLOR_BTNFACE);
        return info;
    }
    // On creation the pane sizes itself to a fixed 220 x 700, keeping its position and z-order;
    // Layout later reserves 220 pixels for it.
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_CREATE) {
            SetWindowPos(Handle(), nullptr, 0, 0, 220, 700, SWP_NOMOVE | SWP_NOZORDER);
            result = 0;
            return true;
        }
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Handle(), &paint);
            SetBkMode(dc, TRANSPARENT);
            SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            // The four option captions are drawn 40 pixels apart from (10, 10), transparent over
            // the background, in the stock GUI font.
            const wchar_t* lines[] = {L"Экспозиция", L"Режим работы камеры", L"Цифр.усиление", L"Бининг"};
            for (int i = 0; i < 4; ++i) TextOutW(dc, 10, 10 + 40 * i, lines[i], static_cast<int>(wcslen(lines[i])));
            EndPaint(Handle(), &paint);
            result = 0;
            return true;
        }
        return Window::ProcessMessage(message, wParam, lParam, result);
    }
};

// A 640 x 480 test pattern, standing in for the frame view.
class FrameStandIn : public Window {
protected:
    // The class has no background brush: the painted bands cover the whole client area, and
    // WM_ERASEBKGND below does no erasing.
    WindowClassInfo ClassInfo() const override {
        WindowClassInfo info;
        info.name = L"OvPreviewFrame";
        info.background = nullptr;
        return info;
    }
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_CREATE) {
            // Fixes the pane at 640 x 480, keeping its position and z-order.
            SetWindowPos(Handle(), nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
            result = 0;
            return true;
        }
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Handle(), &paint);
            RECT client;
            GetClientRect(Handle(), &client);
            // Paints 16 vertical grey bands from black to white. The level band * 255 / 15 runs 0,
            // 17, 34 … 255, and each band is a sixteenth of the width: at 640 pixels, band 3
            // covers 120 to 160 at level 51.
            for (int band = 0; band < 16; ++band) {
                const int level = band * 255 / 15;
                // Each brush is deleted right after its FillRect, so painting leaves no GDI
                // objects behind.
                HBRUSH brush = CreateSolidBrush(RGB(level, level, level));
                RECT part{client.right * band / 16, 0, client.right * (band + 1) / 16, client.bottom};
                FillRect(dc, &part, brush);
                DeleteObject(brush);
            }
            EndPaint(Handle(), &paint);
            result = 0;
            return true;
        }
        // Returning 1 reports the background as erased, so the window is never cleared before the
        // bands repaint it.
        if (message == WM_ERASEBKGND) {
            result = 1;
            return true;
        }
        return Window::ProcessMessage(message, wParam, lParam, result);
    }
};

class OutputStandIn : public Window {
protected:
    // Only a class name: the pane keeps the default background and message handling.
    WindowClassInfo ClassInfo() const override { return {L"OvPreviewOutput"}; }
};

using FrameSide = SplittedWindow<ZoomWindow<FrameStandIn>, OutputStandIn, Splitter<0>>;
using ClientArea = SplittedWindow<ScrollableWindow<OptionsStandIn>, FrameSide, Splitter<1>>;

class PreviewFrame : public Window {
public:
    // Milliseconds until the window closes itself; 0 sets no timer. wWinMain sets it before
    // Create, because OnCreate reads it.
    UINT exitAfter = 0;

protected:
    WindowClassInfo ClassInfo() const override {
        WindowClassInfo info;
        info.name = L"OvShellPreview";
        // The large icon is loaded at the system's default size, and the small one explicitly at
        // 16 x 16.
        info.icon = LoadIconW(ModuleInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
        info.smallIcon =
            static_cast<HICON>(LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 16, 16, 0));
        return info;
    }

    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
            case WM_CREATE:
                // Returning -1 from WM_CREATE makes window creation fail when OnCreate does.
                result = OnCreate() ? 0 : -1;
                return true;
            case WM_SIZE:
                Layout();
                result = 0;
                return true;
            case WM_NOTIFY:
                // Tooltips of the toolbar buttons. idFrom is the button's command ID, so the
                // tooltip is the string resource with that ID. The zoom buttons also append the
                // current zoom's caption.
                if (reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOW) {
                    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                    tooltip_ = LoadText(static_cast<UINT>(info->hdr.idFrom));
                    if (info->hdr.idFrom >= ID_ZOOM_100 && info->hdr.idFrom <= ID_ZOOM_OUT)
                        tooltip_ += ZoomCaption(client_->SecondPane().FirstPane().Zoom());
                    // lpszText must stay valid after the handler returns, so the text lives in the
                    // member tooltip_ until the next request.
                    info->lpszText = tooltip_.data();
                    result = 0;
                    return true;
                }
                // Other notifications go unhandled.
                return false;
            case WM_COMMAND:
                OnCommand(LOWORD(wParam));
                result = 0;
                return true;
            // Timer 1 from OnCreate is the only timer set, so any tick ends the run.
            case WM_TIMER:
                DestroyWindow(Handle());
                result = 0;
                return true;
            case WM_DESTROY:
                // Posting WM_QUIT makes the message loop's Run return in wWinMain.
                PostQuitMessage(0);
                result = 0;
                return true;
            default:
                return Window::ProcessMessage(message, wParam, lParam, result);
        }
    }

private:
    // Builds a flat toolbar with tooltips from a list of command IDs, in which 0 marks a
    // separator. Only real buttons take bitmap images, in order. For the main list of 12 entries
    // with two separators, the images are 0 to 9. count must not exceed the 16 slots of buttons.
    static HWND MakeToolbar(HWND parent, UINT id, UINT bitmap, int images, const int* commands, int count) {
        TBBUTTON buttons[16] = {};
        int image = 0;
        for (int i = 0; i < count; ++i) {
            buttons[i].idCommand = commands[i];
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = commands[i] ? BTNS_BUTTON : BTNS_SEP;
            buttons[i].iBitmap = commands[i] ? image++ : 0;
        }
        // The bitmap resource holds images of 16 x 16 pixels, and buttons are 16 x 16 too. The
        // CCS_NO* styles leave placement to the rebar band.
        return CreateToolbarEx(
            parent,
            WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
            id, images, ModuleInstance(), bitmap, buttons, count, 16, 16, 16, 16, sizeof(TBBUTTON));
    }

    void AddBand(HWND toolbar) {
        SIZE size{};
        // TB_GETMAXSIZE gives the size of all buttons together. That size becomes the band's
        // minimum, so the band cannot shrink below the toolbar.
        SendMessageW(toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
        REBARBANDINFOW band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
        band.fStyle = RBBS_GRIPPERALWAYS | RBBS_CHILDEDGE;
        band.hwndChild = toolbar;
        band.cxMinChild = size.cx;
        band.cyMinChild = size.cy;
        // The band's width is the toolbar's plus 20 pixels, and index -1 appends the band after
        // any existing ones.
        band.cx = size.cx + 20;
        SendMessageW(rebar_, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    }

    bool OnCreate() {
        // The rebar is created first, because both toolbars are made as its children.
        rebar_ = CreateWindowExW(
            0, REBARCLASSNAMEW, nullptr,
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_AUTOSIZE | RBS_VARHEIGHT, 0, 0,
            0, 0, Handle(), nullptr, ModuleInstance(), nullptr);
        const int main[] = {ID_CAMERA_NEW,  ID_CAMERA_OPEN, ID_CAMERA_SAVE, ID_CAMERA_CLOSE, 0,
                            ID_ZOOM_100,    ID_ZOOM_FIT,    ID_ZOOM_IN,     ID_ZOOM_OUT,     0,
                            ID_PAUSE_INPUT, ID_SAVE_FRAME};
        AddBand(MakeToolbar(rebar_, IDC_MAIN_TOOLBAR, IDB_MAIN_TOOLBAR, MAIN_TOOLBAR_IMAGES, main, 12));
        const int zel[] = {ID_ACQUIRE_ONE, ID_SAVE_SERIES};
        AddBand(MakeToolbar(rebar_, IDC_ZEL_TOOLBAR, IDB_ZEL_TOOLBAR, ZEL_TOOLBAR_IMAGES, zel, 2));
        // The status bar is created with no size; Layout sizes it on each WM_SIZE.
        status_ = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Handle(), nullptr,
                                  ModuleInstance(), nullptr);
        // The client area is built last, from the nested template types. If its window fails,
        // WM_CREATE fails too.
        client_ = std::make_unique<ClientArea>();
        if (!client_->CreateChild(Handle())) return false;
        SetWindowTextW(Handle(), (LoadText(IDS_APP_TITLE) + L"/ Симулятор ZEL /").c_str());
        // Timer ID 1 is the one that WM_TIMER above answers by closing the window.
        if (exitAfter) SetTimer(Handle(), 1, exitAfter, nullptr);
        return true;
    }

    void Layout() {
        // Nothing is laid out until the client area exists and has a window.
        if (!client_ || !client_->Handle()) return;
        // Sending WM_SIZE to the rebar and the status bar lets each refit itself to the parent.
        // Their window heights are then read to place the client area between them.
        SendMessageW(rebar_, WM_SIZE, 0, 0);
        SendMessageW(status_, WM_SIZE, 0, 0);
        RECT client, bar, status;
        GetClientRect(Handle(), &client);
        GetWindowRect(rebar_, &bar);
        GetWindowRect(status_, &status);
        // The three right-hand status parts are 130 pixels wide, and -1 runs the last one to the
        // edge. With a client width of 1000, the parts end at 610, 740, 870 and the right edge.
        const int parts[4] = {client.right - 390, client.right - 260, client.right - 130, -1};
        SendMessageW(status_, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(parts));
        // The client area starts 3 pixels below the rebar and ends at the top of the status bar.
        const int top = bar.bottom - bar.top + 3;
        const int height = client.bottom - top - (status.bottom - status.top);
        MoveWindow(client_->Handle(), 0, top, client.right, height, TRUE);
        // The first split position leaves room for the 220-pixel options pane, a system vertical
        // scroll bar's width and 4 more pixels.
        client_->SetPosition(220 + GetSystemMetrics(SM_CXVSCROLL) + 4);
        client_->UpdateLayout();
        FrameSide& side = client_->SecondPane();
        // The inner split goes three quarters down the client height, less 30: at a height of 600
        // it is at 420.
        side.SetPosition(height * 3 / 4 - 30);
        side.UpdateLayout();
        ShowZoom();
    }

    // Shows the frame view's current zoom caption in status part 1. It runs after each layout and
    // each zoom command.
    void ShowZoom() {
        SendMessageW(status_, SB_SETTEXTW, 1,
                     reinterpret_cast<LPARAM>(ZoomCaption(client_->SecondPane().FirstPane().Zoom())));
    }

    void OnCommand(UINT id) {
        ZoomWindow<FrameStandIn>& zoom = client_->SecondPane().FirstPane();
        switch (id) {
            // Zoom in and out step from the current zoom through ZoomStepUp and ZoomStepDown; 100%
            // and fit set fixed values.
            case ID_ZOOM_100:
                zoom.SetZoom(kZoomNatural);
                break;
            case ID_ZOOM_FIT:
                zoom.SetZoom(kZoomFitWhole);
                break;
            case ID_ZOOM_IN:
                zoom.SetZoom(ZoomStepUp(zoom.Zoom()));
                break;
            case ID_ZOOM_OUT:
                zoom.SetZoom(ZoomStepDown(zoom.Zoom()));
                break;
            case ID_APP_EXIT:
                DestroyWindow(Handle());
                return;
            // Commands other than zoom and exit do nothing and leave the status bar as it is.
            default:
                return;
        }
        ShowZoom();
    }

    HWND rebar_ = nullptr;
    HWND status_ = nullptr;
    std::unique_ptr<ClientArea> client_;
    std::wstring tooltip_;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Bar and cool classes register the toolbar, status bar and rebar controls used in OnCreate.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);
    PreviewFrame frame;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Stops one short of the end, so --exit-after always has a following value. A later occurrence
    // overrides an earlier one, and a value that is not a number gives 0, which sets no timer.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::wcscmp(argv[i], L"--exit-after") == 0)
            frame.exitAfter = static_cast<UINT>(std::wcstoul(argv[i + 1], nullptr, 10));
    LocalFree(argv);

    HMENU menu = LoadMenuW(ModuleInstance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    // The menu comes from the same resource ID as the icon and the accelerators.
    if (!frame.Create(nullptr, RECT{0, 0, 1100, 760}, L"OvWinShell", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, menu))
        return -1;
    Glob::CMyMessageLoop& loop = Glob::CMyMessageLoop::Instance();
    // The accelerator filter is attached to the frame before the loop runs. It is removed after
    // Run returns, because it lives on this stack frame.
    Glob::CIsTranslateAcceleratorFilter accelerators(frame.Handle(), static_cast<UINT>(IDR_MAINFRAME));
    loop.AddMessageFilter(&accelerators);
    ShowWindow(frame.Handle(), SW_SHOW);
    UpdateWindow(frame.Handle());
    const int code = loop.Run();
    loop.RemoveMessageFilter(&accelerators);
    return code;
}
