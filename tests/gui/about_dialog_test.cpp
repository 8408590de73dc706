// The About box: the program's version, the camera library's version and the
// open camera's information text, from the main window's command as well.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppGui/AppState.h"
#include "AppGui/Dialogs/CDialogAbout.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Resources/dialogs_resource.h"
#include "AppGui/Resources/resource.h"
#include "DialogDriver.h"
#include "GuiTestSupport.h"
#include "ovlib3.h"
#include "ovlib3_sim.h"
#include "ovversion.h"

namespace {

using guitest::DialogDriver;

// The library's version string is widened from the ANSI code page and cut to 255 characters; a
// failed conversion leaves it empty, which the first test rejects.
std::wstring LibraryVersion() {
    wchar_t wide[256] = {};
    MultiByteToWideChar(CP_ACP, 0, OvLib3Version(), -1, wide, 256);
    return wide;
}

// With an empty camera text, the About text must start with the version line and end exactly with
// the library line. With a camera text, it is that same text plus a newline and the camera text.
TEST(AboutText, ProgramVersionThenLibraryVersionThenCameraInformation) {
    ASSERT_FALSE(LibraryVersion().empty());
    const std::wstring bare = CDialogAbout::Text(L"");
    // rfind(x, 0) can only match at position 0, so comparing with 0 is a prefix check.
    EXPECT_EQ(bare.rfind(L"Версия " OV_VERSION_WTEXT L"\n", 0), 0u) << bare;
    const std::wstring library = L"OvLib3Version: " + LibraryVersion();
    ASSERT_GE(bare.size(), library.size());
    EXPECT_EQ(bare.substr(bare.size() - library.size()), library);  // nothing after it without a camera

    const std::wstring withCamera = CDialogAbout::Text(L"ZEL-1 №42");
    EXPECT_EQ(withCamera, bare + L"\nZEL-1 №42");
}

TEST(AboutDialog, ShowsTheTextInItsLabel) {
    DialogDriver driver;
    std::wstring caption, label;
    // The callback runs inside DoModal's loop: it reads the caption and label, then clicks OK so
    // DoModal returns IDOK.
    driver.Then([&](HWND dialog) {
        caption = DialogDriver::Text(dialog);
        label = DialogDriver::Text(GetDlgItem(dialog, IDC_ABOUT_TEXT));
        DialogDriver::Click(dialog, IDOK);
    });
    CDialogAbout dialog(L"сведения о камере");
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(caption, L"О программе");
    EXPECT_EQ(label, CDialogAbout::Text(L"сведения о камере"));
    EXPECT_NE(label.find(L"OvLib3Version: " + LibraryVersion()), std::wstring::npos);
}

TEST(AboutDialog, MainWindowCommandWithoutACameraShowsNoCameraText) {
    // The simulator is reset and the profile path is empty, so no camera is open and the text must
    // match the one for an empty camera string.
    OvSimReset();
    AppGui::MainWindow window{AppState::Get().Session(), AppState::Get().Renderer(), std::wstring()};
    ASSERT_NE(window.CreateMain(), nullptr);
    DialogDriver driver;
    std::wstring label;
    HWND owner = nullptr;
    driver.Then([&](HWND dialog) {
        owner = GetWindow(dialog, GW_OWNER);
        label = DialogDriver::Text(GetDlgItem(dialog, IDC_ABOUT_TEXT));
        DialogDriver::Click(dialog, IDOK);
    });
    // SendMessageW returns only after the modal About box has closed, so owner and label are
    // filled when they are checked.
    SendMessageW(window.Handle(), WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_EQ(owner, window.Handle());
    EXPECT_EQ(label, CDialogAbout::Text(L""));
    DestroyWindow(window.Handle());
    guitest::Pump();
}

}  // namespace
