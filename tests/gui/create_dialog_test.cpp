// The camera-type dialog driven as a user would: picking types, replacing one
// picked system by another, opening the last one, failures to create, and
// Cancel through the main window's New command.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppGui/AppState.h"
#include "support/SessionHelpers.h"
#include "AppGui/Dialogs/DlgCreate.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Resources/dialogs_resource.h"
#include "AppGui/Resources/resource.h"
#include "DialogDriver.h"
#include "TextFit.h"
#include "GuiTestSupport.h"
#include "Lib3Wrapper/Exports.h"
#include "Lib3Wrapper/OvTypeLib/IOvEnum.h"
#include "ovlib3_sim.h"

namespace {

using guitest::DialogDriver;
using namespace DllModule::Lib3Wrapper;

// Types in the library's enumeration order, which the combo entries are compared against index by
// index; names are widened from the ANSI code page and cut to 255 characters. Empty when the
// enumeration cannot be had.
std::vector<std::pair<uint32_t, std::wstring>> SystemTypes() {
    std::vector<std::pair<uint32_t, std::wstring>> list;
    OvTypeLib::IOvEnum* types = nullptr;
    if (!Lib3GetSystemTypes(&types) || !types) return list;
    uint32_t id = 0;
    const char* name = nullptr;
    for (bool more = types->First(&id, &name, nullptr); more; more = types->Next(&id, &name, nullptr)) {
        wchar_t wide[256] = {};
        MultiByteToWideChar(CP_ACP, 0, name, -1, wide, 256);
        list.emplace_back(id, wide);
    }
    return list;
}

// Returns the shared session to no camera. Any open system is released through the library under
// the current type id, so the release must come before the type id is set to 0. Then the transfer,
// name and snapshots are cleared. It runs before and after each case, so no case inherits
// another's camera.
void ForgetSystem() {
    AppState& state = AppState::Get();
    if (state.Session().OpenSystem()) Lib3ReleaseSystem(state.Session().TypeId());
    state.Session().Adopt(state.Session().TypeId(), nullptr);
    state.Session().UseTransfer(nullptr);
    // OpenSystem() is null by now, so this only sets the type id to 0.
    state.Session().Adopt(0, state.Session().OpenSystem());
    state.Session().SetName(L"");
    state.Session().Snapshots().Clear();
}

bool OkEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; }

class CreateDialogTest : public ::testing::Test {
protected:
    // The camera is forgotten before OvSimReset so its release reaches the simulator state that
    // created it; at least two types are needed for the replace and failure cases.
    void SetUp() override {
        ForgetSystem();
        OvSimReset();
        OvSimSetFastMode(1);
        types_ = SystemTypes();
        ASSERT_GE(types_.size(), 2u);
    }
    void TearDown() override {
        ForgetSystem();
        OvSimReset();
    }

    std::vector<std::pair<uint32_t, std::wstring>> types_;
    // Runs the callbacks queued with Then on the dialogs that open, and records dialog captions
    // and message boxes.
    DialogDriver driver_;
};

// Nothing is picked at the start: no selection (CB_ERR), OK disabled, focus on the list. The
// counters show that just showing the list creates and initialises no system.
TEST_F(CreateDialogTest, ListsTheTypesWithOkDisabledUntilOneIsPicked) {
    std::vector<std::wstring> entries;
    bool okAtStart = true;
    HWND focus = nullptr, list = nullptr;
    driver_.Then([&](HWND dialog) {
        list = GetDlgItem(dialog, IDC_CAMERA_TYPE);
        focus = GetFocus();
        for (LRESULT i = 0, n = SendMessageW(list, CB_GETCOUNT, 0, 0); i < n; ++i) {
            wchar_t text[256] = {};
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), CB_ERR);
        okAtStart = OkEnabled(dialog);
        // OK while nothing is picked does nothing.
        DialogDriver::ClickNow(dialog, IDOK);
        // Still visible after the immediate OK click, so that click did not end the dialog; Cancel
        // then ends it.
        EXPECT_TRUE(IsWindowVisible(dialog));
        DialogDriver::Click(dialog, IDCANCEL);
    });
    AppGui::DlgCreate dialog(AppState::Get().Session(), AppState::Get().Renderer());
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    ASSERT_EQ(driver_.DialogCaptions().size(), 1u);
    EXPECT_EQ(driver_.DialogCaptions()[0], L"Выбор типа камеры");
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(focus, list);
    ASSERT_EQ(entries.size(), types_.size());
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i], types_[i].second);
    EXPECT_EQ(OvSimCallCount("OvLib3SystemCreate"), 0u);
    EXPECT_EQ(OvSimCallCount("OvLib3SystemInit"), 0u);
}

// Every type's name, and every control of every type's preview, shows whole.
TEST_F(CreateDialogTest, NoControlCutsItsText) {
    driver_.Then([&](HWND dialog) {
        for (int i = 0; i < int(types_.size()); ++i) {
            // Each pick builds that type's preview, so clipping is checked once per type, and each
            // clipped text is reported with the type index.
            DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, i);
            for (const std::wstring& clipped : guitest::ClippedTexts(dialog)) ADD_FAILURE() << i << ": " << clipped;
        }
        DialogDriver::Click(dialog, IDCANCEL);
    });
    AppGui::DlgCreate dialog(AppState::Get().Session(), AppState::Get().Renderer());
    // The result is not checked; failures come only from the callback.
    dialog.DoModal(nullptr);
}

// Each pick creates a system, but the first is let go before the second, so one system is live
// after each pick. Only the system picked when OK is pressed is initialised.
TEST_F(CreateDialogTest, SecondPickReplacesTheFirstAndOkOpensOnlyTheLast) {
    const int first = 0;
    const int last = static_cast<int>(types_.size()) - 1;
    AppState& state = AppState::Get();
    uint32_t typeAfterFirst = 0, typeAfterLast = 0;
    uint32_t systemsAfterFirst = 0, systemsAfterLast = 0;
    bool previewShown = false;
    driver_.Then([&](HWND dialog) {
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, first);
        typeAfterFirst = state.Session().TypeId();
        systemsAfterFirst = OvSimLiveHandlesOf(OVSIM_KIND_SYSTEM);
        EXPECT_NE(state.Session().OpenSystem(), nullptr);
        EXPECT_TRUE(OkEnabled(dialog));
        // FromHandle recovers the DlgCreate object from its window, giving access to its preview
        // pane.
        auto* self = static_cast<AppGui::DlgCreate*>(AppGui::DialogBase::FromHandle(dialog));
        previewShown = self && self->Preview() && IsWindowVisible(self->Preview()->Handle());
        if (previewShown) {
            // The pane is sized to the holders of the picked system's options.
            const AppGui::CamOptionsChildPane& pane = self->Preview()->Child();
            EXPECT_FALSE(pane.Holders().empty());
            RECT rect{};
            GetWindowRect(pane.Handle(), &rect);
            // The pane's width equals its layout's right edge, and its height is the layout's
            // bottom plus 4.
            EXPECT_EQ(rect.right - rect.left, pane.LayoutRight());
            EXPECT_EQ(rect.bottom - rect.top, pane.LayoutBottom() + 4);
        }
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, last);
        typeAfterLast = state.Session().TypeId();
        systemsAfterLast = OvSimLiveHandlesOf(OVSIM_KIND_SYSTEM);
        EXPECT_EQ(OvSimCallCount("OvLib3SystemInit"), 0u);  // nothing is opened before OK
        DialogDriver::Click(dialog, IDOK);
    });
    AppGui::DlgCreate dialog(AppState::Get().Session(), AppState::Get().Renderer());
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(dialog.Preview(), nullptr);  // gone once the camera is open
    EXPECT_EQ(typeAfterFirst, types_[first].first);
    EXPECT_EQ(typeAfterLast, types_[last].first);
    EXPECT_EQ(systemsAfterFirst, 1u);
    EXPECT_EQ(systemsAfterLast, 1u);  // the first one was let go
    // Two creates for two picks, but one init: only OK initialises, and only the last pick.
    EXPECT_EQ(OvSimCallCount("OvLib3SystemCreate"), 2u);
    EXPECT_EQ(OvSimCallCount("OvLib3SystemInit"), 1u);
    EXPECT_EQ(state.Session().TypeId(), types_[last].first);
    EXPECT_EQ(state.Session().Name(), types_[last].second);
    ASSERT_NE(state.Session().OpenSystem(), nullptr);
    EXPECT_FALSE(state.Session().Snapshots().Empty());
}

// A snapshot is taken while the dialog is up, then compared element by element with the one the
// session holds after OK. Equal counts show the snapshot was taken once, since TakeOptionSnapshots
// appends, as the next case checks.
TEST_F(CreateDialogTest, SnapshotIsTakenOnceFromThePickedSystemBeforeItOpens) {
    AppGui::Settings::OptionSnapshots beforeOk;
    driver_.Then([&](HWND dialog) {
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, 0);
        AppGui::TakeOptionSnapshots(AppState::Get().Session().OpenSystem(), beforeOk);
        DialogDriver::Click(dialog, IDOK);
    });
    AppGui::DlgCreate dialog(AppState::Get().Session(), AppState::Get().Renderer());
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    const auto& snapshots = AppState::Get().Session().Snapshots();
    EXPECT_FALSE(snapshots.Empty());
    ASSERT_EQ(snapshots.scalars.size(), beforeOk.scalars.size());
    ASSERT_EQ(snapshots.enums.size(), beforeOk.enums.size());
    ASSERT_EQ(snapshots.rects.size(), beforeOk.rects.size());
    for (size_t i = 0; i < snapshots.scalars.size(); ++i) {
        EXPECT_EQ(snapshots.scalars[i].name, beforeOk.scalars[i].name);
        EXPECT_EQ(snapshots.scalars[i].value, beforeOk.scalars[i].value);
        EXPECT_FALSE(snapshots.scalars[i].unit.empty()) << snapshots.scalars[i].name;
    }
    for (size_t i = 0; i < snapshots.enums.size(); ++i) {
        EXPECT_FALSE(snapshots.enums[i].name.empty());
        EXPECT_EQ(snapshots.enums[i].value, beforeOk.enums[i].value);
        // Enum values are compared as texts and each must be non-empty.
        EXPECT_FALSE(snapshots.enums[i].value.empty()) << snapshots.enums[i].name;
    }
}

// A system is created and initialised without the dialog through CreateInSession. The snapshot
// must hold scalars with units, enums, and rects with positive widths. Snapshotting again into the
// same set doubles its counts.
TEST_F(CreateDialogTest, SnapshotOfAnOpenSystemHoldsEachKindOfOption) {
    AppState& state = AppState::Get();
    ASSERT_TRUE(CreateInSession(types_[0].first, nullptr));
    // Re-adopts the session's open system under the created type's id before Init.
    state.Session().Adopt(types_[0].first, state.Session().OpenSystem());
    ASSERT_TRUE(state.Session().OpenSystem()->Init());
    AppGui::Settings::OptionSnapshots snapshots;
    AppGui::TakeOptionSnapshots(state.Session().OpenSystem(), snapshots);
    EXPECT_FALSE(snapshots.scalars.empty());
    EXPECT_FALSE(snapshots.enums.empty());
    ASSERT_FALSE(snapshots.rects.empty());
    for (const auto& scalar : snapshots.scalars) EXPECT_FALSE(scalar.unit.empty()) << scalar.name;
    for (const auto& rect : snapshots.rects) EXPECT_GT(rect.width, 0) << rect.name;
    // Appended, not replaced.
    AppGui::TakeOptionSnapshots(state.Session().OpenSystem(), snapshots);
    AppGui::Settings::OptionSnapshots once;
    AppGui::TakeOptionSnapshots(state.Session().OpenSystem(), once);
    EXPECT_EQ(snapshots.scalars.size(), 2 * once.scalars.size());
    EXPECT_EQ(snapshots.rects.size(), 2 * once.rects.size());
}

TEST_F(CreateDialogTest, TypeThatCannotBeCreatedLeavesOkDisabledAndTheDialogOpen) {
    bool okAfterFailure = true, okAfterRetry = false;
    AppGui::DlgCreate* seen = nullptr;
    driver_.Then([&](HWND dialog) {
        // The failure hits the first create only: the retry of the same type below succeeds and
        // enables OK.
        OvSimFailCall("OvLib3SystemCreate", 1, 0);
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, 0);
        okAfterFailure = OkEnabled(dialog);
        EXPECT_EQ(AppState::Get().Session().OpenSystem(), nullptr);
        seen = static_cast<AppGui::DlgCreate*>(AppGui::DialogBase::FromHandle(dialog));
        EXPECT_TRUE(seen && !seen->Preview());
        DialogDriver::ClickNow(dialog, IDOK);  // ignored: nothing to open
        EXPECT_EQ(OvSimCallCount("OvLib3SystemInit"), 0u);
        // No system was made, so no snapshot was taken either.
        EXPECT_TRUE(AppState::Get().Session().Snapshots().Empty());
        // The same type again, now that the library lets it be created.
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, 0);
        okAfterRetry = OkEnabled(dialog);
        DialogDriver::Click(dialog, IDCANCEL);
    });
    AppGui::DlgCreate dialog(AppState::Get().Session(), AppState::Get().Renderer());
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_FALSE(okAfterFailure);
    EXPECT_TRUE(okAfterRetry);
    EXPECT_EQ(OvSimCallCount("OvLib3SystemInit"), 0u);
}

// After a good pick and then a failing one, no system is live at all: the first system is released
// before the failed create, so OK has nothing to open.
TEST_F(CreateDialogTest, FailureAfterAGoodPickDisablesOkAgain) {
    bool okAfterGood = false, okAfterBad = true;
    driver_.Then([&](HWND dialog) {
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, 0);
        okAfterGood = OkEnabled(dialog);
        OvSimFailCall("OvLib3SystemCreate", 1, 0);
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, 1);
        okAfterBad = OkEnabled(dialog);
        // The library let the first system go on its way to the failed one.
        EXPECT_EQ(OvSimLiveHandlesOf(OVSIM_KIND_SYSTEM), 0u);
        EXPECT_EQ(AppState::Get().Session().OpenSystem(), nullptr);
        DialogDriver::Click(dialog, IDCANCEL);
    });
    AppGui::DlgCreate dialog(AppState::Get().Session(), AppState::Get().Renderer());
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_TRUE(okAfterGood);
    EXPECT_FALSE(okAfterBad);
}

// A failing init keeps the dialog up and shows one box. The second OK initialises again and
// succeeds, which gives the two init calls counted below.
TEST_F(CreateDialogTest, SystemThatFailsToOpenKeepsTheDialog) {
    bool stillOpen = false;
    driver_.Then([&](HWND dialog) {
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, 0);
        OvSimFailCall("OvLib3SystemInit", 1, 0);
        DialogDriver::ClickNow(dialog, IDOK);
        stillOpen = IsWindowVisible(dialog) != FALSE;
        EXPECT_TRUE(AppState::Get().Session().Name().empty());
        DialogDriver::Click(dialog, IDOK);  // the second try opens it
    });
    AppGui::DlgCreate dialog(AppState::Get().Session(), AppState::Get().Renderer());
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_TRUE(stillOpen);
    // The user is told why, with the camera layer's report.
    ASSERT_EQ(driver_.Boxes().size(), 1u);
    EXPECT_EQ(driver_.Boxes()[0].caption, L"Выбор типа камеры");
    // Prefix check: the fixed message, a blank line, then the camera layer's error header.
    EXPECT_EQ(driver_.Boxes()[0].text.rfind(L"Не удалось открыть камеру.\n\n*** Error ***\n", 0), 0u)
        << std::string(driver_.Boxes()[0].text.begin(), driver_.Boxes()[0].text.end());
    EXPECT_EQ(OvSimCallCount("OvLib3SystemInit"), 2u);
    EXPECT_EQ(AppState::Get().Session().Name(), types_[0].second);
}

// Adds a main window with an empty profile, so it starts with no camera.
class NewCameraTest : public CreateDialogTest {
protected:
    // The window is destroyed and pumped before the base TearDown releases the shared camera.
    void TearDown() override {
        if (window_ && window_->Handle()) DestroyWindow(window_->Handle());
        guitest::Pump();
        window_.reset();
        CreateDialogTest::TearDown();
    }
    void Open() {
        window_ =
            std::make_unique<AppGui::MainWindow>(AppState::Get().Session(), AppState::Get().Renderer(), std::wstring());
        ASSERT_NE(window_->CreateMain(), nullptr);
        ShowWindow(window_->Handle(), SW_SHOW);
        guitest::Pump();
    }
    std::unique_ptr<AppGui::MainWindow> window_;
};

// Cancel after a pick releases the preview's system: the title stays the bare program name, there
// is no camera toolbar and no live system.
TEST_F(NewCameraTest, CancelLeavesTheEmptyWindowAndNoSystem) {
    Open();
    driver_.Then([&](HWND dialog) {
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), window_->Handle());
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, 0);
        DialogDriver::Click(dialog, IDCANCEL);
    });
    // SendMessageW returns only after the modal dialog has closed, so the checks see its outcome.
    SendMessageW(window_->Handle(), WM_COMMAND, ID_CAMERA_NEW, 0);
    EXPECT_EQ(DialogDriver::Text(window_->Handle()), L"OvWinShell");
    EXPECT_FALSE(window_->IsSystemOpen());
    EXPECT_EQ(window_->ZelToolbar(), nullptr);
    EXPECT_EQ(AppState::Get().Session().OpenSystem(), nullptr);
    EXPECT_EQ(OvSimLiveHandlesOf(OVSIM_KIND_SYSTEM), 0u);
}

TEST_F(NewCameraTest, OkOpensThePickedCamera) {
    Open();
    driver_.Then([&](HWND dialog) {
        DialogDriver::Choose(dialog, IDC_CAMERA_TYPE, 0);
        DialogDriver::Click(dialog, IDOK);
    });
    SendMessageW(window_->Handle(), WM_COMMAND, ID_CAMERA_NEW, 0);
    EXPECT_TRUE(window_->IsSystemOpen());
    // After OK the title is the program name, a slash, and the type's name between spaces and
    // slashes.
    EXPECT_EQ(DialogDriver::Text(window_->Handle()), L"OvWinShell/ " + types_[0].second + L" /");
}

}  // namespace
