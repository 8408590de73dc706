// Drives a running viewer from outside, as a user would, for the installer's
// check (check_installer.sh):
//   ovinstallcheck about VIEWER.exe FILTER.dll
//     opens the About box, prints "about <version>" and the version resource
//     of each file, and fails unless all three are equal; the box stays open.
//   ovinstallcheck close
//     closes the About box and then the viewer.
#include <windows.h>

#include <cstdio>
#include <string>

#include "AppGui/Resources/dialogs_resource.h"
#include "AppGui/Resources/resource.h"

namespace {

// Polls `find` ten times a second for up to a minute.
template <class Find>
HWND WaitFor(Find find) {
    for (int i = 0; i < 600; ++i) {
        if (HWND window = find()) return window;
        Sleep(100);
    }
    return nullptr;
}

HWND MainWindow() { return FindWindowW(L"OvWinShell", nullptr); }

HWND AboutBox(HWND main) {
    struct Search {
        HWND owner, found;
    } search{main, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetWindow(window, GW_OWNER) != s->owner || !GetDlgItem(window, IDC_ABOUT_TEXT)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a control in another process (WM_GETTEXT crosses processes).
std::wstring ControlText(HWND control) {
    wchar_t text[1024] = {};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 10000, &result);
    return text;
}

// "major.minor.patch" from the file's fixed version information.
std::wstring FileVersion(const wchar_t* path) {
    DWORD handle = 0;
    std::string data(GetFileVersionInfoSizeW(path, &handle), '\0');
    VS_FIXEDFILEINFO* info = nullptr;
    UINT size = 0;
    if (data.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(data.size()), data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &size) || !info)
        return L"(none)";
    wchar_t text[64];
    swprintf(text, 64, L"%u.%u.%u", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
             HIWORD(info->dwFileVersionLS));
    return text;
}

int About(const wchar_t* viewer, const wchar_t* filter) {
    HWND main = WaitFor(MainWindow);
    if (!main) return fputs("no viewer window\n", stderr), 1;
    PostMessageW(main, WM_COMMAND, ID_APP_ABOUT, 0);
    HWND box = WaitFor([main] { return AboutBox(main); });
    if (!box) return fputs("no About box\n", stderr), 1;
    // The first line reads "Версия x.y.z".
    const std::wstring text = ControlText(GetDlgItem(box, IDC_ABOUT_TEXT));
    const std::wstring prefix = L"Версия ";
    const std::wstring about = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size(), text.find(L'\n') - prefix.size())
                                                          : L"(no version line)";
    const std::wstring viewerVersion = FileVersion(viewer), filterVersion = FileVersion(filter);
    wprintf(L"about %ls\nviewer resource %ls\nfilter resource %ls\n", about.c_str(), viewerVersion.c_str(),
            filterVersion.c_str());
    return about == viewerVersion && about == filterVersion ? 0 : 1;
}

int Close() {
    HWND main = MainWindow();
    if (!main) return fputs("no viewer window\n", stderr), 1;
    if (HWND box = AboutBox(main)) {
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (!WaitFor([main]() -> HWND { return AboutBox(main) ? nullptr : main; })) return 1;
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"about" && argc == 4) return About(argv[2], argv[3]);
    if (command == L"close") return Close();
    fputs("usage: ovinstallcheck about VIEWER.exe FILTER.dll | close\n", stderr);
    return 2;
}
