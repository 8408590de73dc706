// The camera options pane and its holders with the simulated cameras: which
// holders are built, the scalar track bar's value list, edit commits,
// refused changes, the program's own settings in profiles, centring, and
// exposure changes reaching the live image.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "AppGui/AppMessages.h"
#include "AppGui/AppState.h"
#include "support/SessionHelpers.h"
#include "AppGui/Framework/MyMessageLoop.h"
#include "AppGui/CommandLine.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Options/BinningOption.h"
#include "AppGui/Options/DigAmplifyOption.h"
#include "AppGui/Options/EnumOptionHolder.h"
#include "AppGui/Options/RectOptionHolder.h"
#include "AppGui/Options/ScalarOptionHolder.h"
#include "AppGui/Options/OptionMath.h"
#include "AppGui/Panes/CamOptionsChildPane.h"
#include "Common/AnsiText.h"
#include "Lib3Wrapper/Exports.h"
#include "Lib3Wrapper/OvTypeLib/OptionLookup.h"
#include "FakeOption.h"
#include "Render/PrivateRenderer.h"
#include "ovlib3_sim.h"
#include "support/MessageBoxCatcher.h"
#include "support/RecordingLogger.h"

namespace AppGui::Options {

// A layout that differs shows the kinds by name, not as raw bytes.
inline void PrintTo(HolderKind kind, std::ostream* out) {
    // gtest looks for PrintTo in the namespace of the printed type, so defining it here makes
    // layout mismatches print kind names.
    switch (kind) {
        case HolderKind::Own:
            *out << "Own";
            return;
        case HolderKind::Scalar:
            *out << "Scalar";
            return;
        case HolderKind::Enum:
            *out << "Enum";
            return;
        case HolderKind::Rect:
            *out << "Rect";
            return;
    }
    *out << "HolderKind(" << int(kind) << ")";
}

}  // namespace AppGui::Options

namespace {

using namespace AppGui::Options;
using AppGui::CamOptionsChildPane;
namespace OvTypeLib = DllModule::Lib3Wrapper::OvTypeLib;

// One logger for all tests, created on first use; SetUp clears it and TearDown turns each recorded
// line into a failure.
RecordingLogger& Log() {
    static RecordingLogger logger;
    return logger;
}

// ---- arithmetic ----

TEST(OptionMath, TwoSegmentTrackList) {
    // The expectations describe the list: half as many entries as track pixels (200 gives 100),
    // the first half from 0 to a quarter of the maximum in steps of 5000, the second half on to
    // the maximum in steps of 15000.
    const std::vector<int64_t> entries = TrackValueList(1000000, 200);
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries[0], 0);
    EXPECT_EQ(entries[1], 5000);
    EXPECT_EQ(entries[49], 250000);
    // The halves meet: entry 49 closes the first at 250000 and entry 50 opens the second at the
    // same value.
    EXPECT_EQ(entries[50], 250000);
    EXPECT_EQ(entries[51], 265000);
    EXPECT_EQ(entries[99], 1000000);
    // TrackPositionOf gives the first entry not below the value: 5000 is entry 1, and 5001 falls
    // to entry 2; for 250000 the earlier of the two equal entries, 49, wins.
    EXPECT_EQ(TrackPositionOf(entries, 5000), 1);
    EXPECT_EQ(TrackPositionOf(entries, 5001), 2);
    EXPECT_EQ(TrackPositionOf(entries, 250000), 49);
    EXPECT_EQ(TrackPositionOf(entries, 2000000), 99);  // every entry below: the last position
    // With a width of 3 there is no list at all.
    EXPECT_TRUE(TrackValueList(1000000, 3).empty());
    // Uneven steps: the last entry of each half is set to the bound.
    const std::vector<int64_t> odd = TrackValueList(2000000, 140);
    ASSERT_EQ(odd.size(), 70u);
    // Entry 34 closes the first half of 70 entries, at a quarter of 2000000; the entry before it
    // stays at or below that bound.
    EXPECT_EQ(odd[34], 500000);
    EXPECT_EQ(odd[69], 2000000);
    EXPECT_LE(odd[33], 500000);
}

TEST(OptionMath, ContinuousBelowAHundredThousand) {
    // The limit is on the span, not the values: 100000 to 150000 spans only 50000 and counts as
    // continuous.
    EXPECT_TRUE(IsContinuousRange(0, 99999));
    EXPECT_FALSE(IsContinuousRange(0, 100000));
    EXPECT_TRUE(IsContinuousRange(100000, 150000));
}

TEST(OptionMath, EditTextIsParsedAndClamped) {
    // ParseClamped skips leading spaces, stops at the first non-digit and clamps to the bounds,
    // including overflow, negative numbers and empty text.
    EXPECT_EQ(ParseClamped("1234", 0, 5000), 1234);
    EXPECT_EQ(ParseClamped("  77abc", 0, 5000), 77);
    EXPECT_EQ(ParseClamped("99999999999999999999999", 10, 2000000), 2000000);
    EXPECT_EQ(ParseClamped("-5", 10, 20), 10);
    EXPECT_EQ(ParseClamped("", 10, 20), 10);
}

TEST(OptionMath, CentringGainBinningAndWorkModes) {
    // The offset is (size − part) / 2 times the factor: (1000 − 100) / 2 = 450, doubled 900;
    // without a factor (1024 − 16) / 2 = 504.
    EXPECT_EQ(CentredOffset(1000, 100, 1), 450u);
    EXPECT_EQ(CentredOffset(1000, 100, 2), 900u);
    EXPECT_EQ(CentredOffset(1024, 16), 504u);
    // Without a limit option the gain maximum is 8; with one, limit values 14 to 20 map to the
    // listed maxima and other values pass through unchanged.
    EXPECT_EQ(DigitalGainMaximum(false, 0), 8);
    const int expected[] = {1, 2, 4, 8, 10, 12, 16};
    for (int value = 14; value <= 20; ++value) EXPECT_EQ(DigitalGainMaximum(true, value), expected[value - 14]);
    EXPECT_EQ(DigitalGainMaximum(true, 5), 5);
    // Binning factors 1, 2, 4 and 8 are list indexes 0 to 3, and index 3 maps back to 8.
    EXPECT_EQ(BinningIndex(1), 0);
    EXPECT_EQ(BinningIndex(2), 1);
    EXPECT_EQ(BinningIndex(4), 2);
    EXPECT_EQ(BinningIndex(8), 3);
    EXPECT_EQ(BinningFactor(3), 8);
    // Sync values 4, 5 and 6 are work modes 1, 2 and 0, any other sync gives -1; going back, modes
    // 2 and 3 both give sync 5.
    EXPECT_EQ(WorkModeFromSync(4), 1);
    EXPECT_EQ(WorkModeFromSync(5), 2);
    EXPECT_EQ(WorkModeFromSync(6), 0);
    EXPECT_EQ(WorkModeFromSync(33), -1);
    EXPECT_EQ(SyncFromWorkMode(0), 6);
    EXPECT_EQ(SyncFromWorkMode(1), 4);
    EXPECT_EQ(SyncFromWorkMode(2), 5);
    EXPECT_EQ(SyncFromWorkMode(3), 5);
}

// ---- the pane with a camera ----

using guitest::Pump;

// GetTempPathW ends with a backslash, so the name is appended directly.
std::wstring TempPath(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name;
}

// Reads at most 299 characters of a control's text.
std::wstring Text(HWND window) {
    wchar_t text[300] = {};
    GetWindowTextW(window, text, 300);
    return text;
}

// Returns the selected item's text, or an empty string when the list has no selection and
// CB_GETCURSEL gives CB_ERR, below zero.
std::wstring ListText(HWND list) {
    const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (index < 0) return L"";
    wchar_t text[300] = {};
    SendMessageW(list, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// A camera system whose acquisition lock is always refused; the rest is the real one's.
class RefusingSystem : public OvTypeLib::IOvSystem {
public:
    // Keeps the real system without owning it; every call but the two lock calls is forwarded, so
    // holders see real options while each acquisition lock fails.
    explicit RefusingSystem(OvTypeLib::IOvSystem* real) : real_(real) {}
    bool Init() override { return real_->Init(); }
    bool GetOptions(OvTypeLib::IOvEnum** options) override { return real_->GetOptions(options); }
    bool GetDataTransfer(uint32_t mode, OvTypeLib::IOvDataTransfer** transfer) override {
        return real_->GetDataTransfer(mode, transfer);
    }
    bool StopInput(bool wait) override { return real_->StopInput(wait); }
    // Both lock calls report failure, so an option change made under the lock cannot go through.
    bool LockAcquisition() override { return false; }
    bool UnlockAcquisition() override { return false; }
    const char* GetInfo() override { return real_->GetInfo(); }
    bool GetCInterface(uint32_t id, uint32_t index, OVHANDLE* iface) override {
        return real_->GetCInterface(id, index, iface);
    }

private:
    OvTypeLib::IOvSystem* real_;
};

class OptionsPaneTest : public ::testing::Test {
protected:
    // Each test gets a fresh simulator, an empty log and a visible 400 × 700 top-level window to
    // host the pane.
    void SetUp() override {
        OvSimReset();
        OvSimSetFastMode(1);
        Log().Clear();
        host_ = CreateWindowExW(0, WC_STATICW, L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 700, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(host_, nullptr);
        ShowWindow(host_, SW_SHOW);
    }
    void TearDown() override {
        // Anything the logger recorded during the test fails it here.
        for (const std::string& line : Log().Lines()) ADD_FAILURE() << line;
        if (pane_.Handle()) pane_.Destroy();
        if (host_) DestroyWindow(host_);
        Pump();
        // The renderer and session come from AppState::Get() and are shared with later tests, so
        // the settings changed here are put back and the camera released.
        AppState& state = AppState::Get();
        state.Renderer().SetBinning(1);
        state.Renderer().SetGainShift(0);
        state.Renderer().SetSoftwareStart(false);
        state.Renderer().SetSyncBlocking(false);
        // Released only when a system is open; the adopt and transfer calls below then clear the
        // session's references.
        if (state.Session().OpenSystem()) DllModule::Lib3Wrapper::Lib3ReleaseSystem(state.Session().TypeId());
        state.Session().Adopt(state.Session().TypeId(), nullptr);
        state.Session().UseTransfer(nullptr);
        OvSimReset();
    }
    // Sets the type, creates and initialises the simulated system, then creates the empty pane;
    // building is left to the test, since Load fills the pane on its own.
    void OpenCamera(uint32_t type) {
        AppState& state = AppState::Get();
        // Adopt records the type before CreateInSession builds the system for it.
        state.Session().Adopt(type, state.Session().OpenSystem());
        ASSERT_TRUE(CreateInSession(type, &Log()));
        ASSERT_TRUE(state.Session().OpenSystem()->Init());
        // The options are changed under the acquisition lock of the handed-out transfer.
        if (type != 3) {
            ASSERT_TRUE(UseTransferOf(state.Session().OpenSystem(), 0));
        }
        ASSERT_NE(pane_.Create(host_, RECT{0, 0, 300, 600}, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN), nullptr);
    }
    // Fit sizes the pane to the built layout, which the layout checks measure.
    void Build() {
        pane_.Build();
        pane_.Fit();
    }
    OvTypeLib::IOvOption* Option(uint32_t id) {
        return OvTypeLib::FindSystemOption(AppState::Get().Session().OpenSystem(), id);
    }
    // Reads the option in the given unit; -1 remains when the read writes nothing.
    int32_t ScalarValue(uint32_t id, uint32_t unit) {
        int32_t value = -1;
        Option(id)->AsScalar()->GetValue(unit, &value);
        return value;
    }
    // Yields a null control when the holder is null.
    HWND ControlOf(option_holder* holder, int id) { return holder ? holder->Control(id) : nullptr; }
    // The holders as (kind, option id).
    std::vector<std::pair<HolderKind, uint32_t>> Holders() {
        std::vector<std::pair<HolderKind, uint32_t>> layout;
        for (const auto& holder : pane_.Holders()) layout.emplace_back(holder->Kind(), holder->OptionId());
        return layout;
    }

    HWND host_ = nullptr;
    // The pane is built over the shared session and renderer, the same ones the main window uses.
    CamOptionsChildPane pane_{AppState::Get().Session(), AppState::Get().Renderer()};
};

using Layout = std::vector<std::pair<HolderKind, uint32_t>>;
// Short names for the kinds in the layouts below, and the numbers the kinds have always had.
constexpr HolderKind kOwn = HolderKind::Own, kScalar = HolderKind::Scalar, kEnum = HolderKind::Enum,
                     kRect = HolderKind::Rect;
// Fixes the numbers the kinds convert to, so a change to the enum's values stops the build.
static_assert(int(kOwn) == -1 && int(kScalar) == 0 && int(kEnum) == 1 && int(kRect) == 2);

TEST_F(OptionsPaneTest, ZelMonoHoldersInOrder) {
    OpenCamera(1);
    Build();
    // Work mode, exposure, region, data format, gain; then digital gain and binning.
    // The sync-mode option is taken by the work mode and gets no list of its own.
    EXPECT_EQ(Holders(), (Layout{{kOwn, 0},
                                 {kScalar, 0x400002},
                                 {kRect, 0x400006},
                                 {kEnum, 0x400008},
                                 {kScalar, 0x40000A},
                                 {kOwn, 0},
                                 {kOwn, 0}}));
    // HolderOf finds a holder by option id; the layout above shows this one is a scalar holder.
    auto* exposure = static_cast<scalar_option_holder*>(pane_.HolderOf(0x400002));
    EXPECT_EQ(exposure->Unit(), 2u);  // microseconds
    // ListRange is on because 10 to 2000000 spans far more than 100000, so the track bar moves
    // through the value list.
    EXPECT_TRUE(exposure->ListRange());
    EXPECT_EQ(Text(ControlOf(exposure, kIdMinimum)), L"10");
    EXPECT_EQ(Text(ControlOf(exposure, kIdMaximum)), L"2000000");
    EXPECT_EQ(Text(ControlOf(exposure, kIdEdit)), L"20000");
    auto* gain = static_cast<scalar_option_holder*>(pane_.HolderOf(0x40000A));
    EXPECT_EQ(gain->Unit(), 0u);  // no units at all
    // Without units there is no selection, so CB_GETCURSEL returns CB_ERR.
    EXPECT_EQ(SendMessageW(ControlOf(gain, kIdUnits), CB_GETCURSEL, 0, 0), CB_ERR);
    // Gain stays continuous, so its track bar moves by value, not by list entry.
    EXPECT_FALSE(gain->ListRange());
    // Layout: 8 pixels from the left, stacked with 4 pixels between holders; the fit adds 4 below.
    EXPECT_EQ(pane_.LayoutRight(), 8 + kHolderWidth);
    // Holder heights in order are work mode 104, exposure 80, region 90, format 20, gain 80,
    // digital gain 20 and binning 20, with six 4-pixel gaps: 414 + 24 = 438.
    EXPECT_EQ(pane_.LayoutBottom(), 104 + 4 + 80 + 4 + 90 + 4 + 20 + 4 + 80 + 4 + 20 + 4 + 20);
    RECT rect{};
    GetWindowRect(pane_.Handle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 8 + kHolderWidth);
    // Fit adds 4 pixels below the last holder, so 438 gives a 442-pixel pane.
    EXPECT_EQ(rect.bottom - rect.top, pane_.LayoutBottom() + 4);
    EXPECT_EQ(pane_.ContentWidth(), 8 + kHolderWidth);
    // The work mode shows the camera's internal synchronisation.
    EXPECT_EQ(SendMessageW(GetDlgItem(pane_.Handle(), kIdModeInternal), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// Where a control stands in the pane, in pane client coordinates.
RECT PlaceOf(HWND control) { return guitest::RectInParent(control); }

TEST_F(OptionsPaneTest, ControlsShowWhatTheyHoldReadably) {
    OpenCamera(1);
    Build();
    // The limits stand left and right of the track bar, on its row, clear of the name column's labels.
    auto* exposure = static_cast<scalar_option_holder*>(pane_.HolderOf(0x400002));
    // Positions are in pane coordinates, so controls of one holder compare directly.
    const RECT track = PlaceOf(ControlOf(exposure, kIdTrack)), minimum = PlaceOf(ControlOf(exposure, kIdMinimum)),
               maximum = PlaceOf(ControlOf(exposure, kIdMaximum)), units = PlaceOf(ControlOf(exposure, kIdUnits));
    EXPECT_LE(minimum.right, track.left);
    EXPECT_GE(maximum.left, track.right);
    for (const RECT& limit : {minimum, maximum}) {
        EXPECT_GE(limit.top, track.top);
        EXPECT_LE(limit.bottom, track.bottom);
        EXPECT_GE(limit.top, units.bottom);  // not beside the unit list
    }
    // An option without units has no unit list to show.
    auto* gain = static_cast<scalar_option_holder*>(pane_.HolderOf(0x40000A));
    EXPECT_FALSE(IsWindowVisible(ControlOf(gain, kIdUnits)));
    EXPECT_TRUE(IsWindowVisible(ControlOf(exposure, kIdUnits)));
    // The data format's list is wide enough for each of its texts, and its label is not covered.
    option_holder* format = pane_.HolderOf(0x400008);
    HWND list = ControlOf(format, kIdList);
    HDC dc = GetDC(list);
    // The list's own font is selected so the measured widths match what the list draws; the old
    // font is put back afterwards.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    const RECT place = PlaceOf(list);
    for (LRESULT i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        SIZE size{};
        GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
        // Each text plus 20 pixels must fit within the list's width.
        EXPECT_LE(size.cx + 20, place.right - place.left) << i;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    EXPECT_LE(PlaceOf(ControlOf(format, kIdLabel)).right, place.left);
}

TEST_F(OptionsPaneTest, ZelWithoutSoftwareStartHasASyncListInsteadOfWorkMode) {
    // Type 4 has no software start, so sync option 0x400004 is an ordinary list and no work-mode
    // holder comes first.
    OpenCamera(4);
    Build();
    EXPECT_EQ(Holders(), (Layout{{kScalar, 0x400002},
                                 {kEnum, 0x400004},
                                 {kRect, 0x400006},
                                 {kEnum, 0x400008},
                                 {kScalar, 0x40000A},
                                 {kOwn, 0},
                                 {kOwn, 0}}));
}

TEST_F(OptionsPaneTest, VextHoldersRateFirstAt100FramesPerSecond) {
    OpenCamera(3);
    Build();
    // Frame rate first; exposure; sync and record mode lists (applied as a whole);
    // region; frame position; pre-trigger. Memory partitions and frame index are
    // not shown, sync output is left out.
    EXPECT_EQ(Holders(), (Layout{{kScalar, 0x400003},
                                 {kScalar, 0x400002},
                                 {kEnum, 0x400004},
                                 {kEnum, 0x400005},
                                 {kRect, 0x400006},
                                 {kScalar, 0x400007},
                                 {kScalar, 0x40000D}}));
    auto* rate = static_cast<scalar_option_holder*>(pane_.HolderOf(0x400003));
    // The frame rate is shown in unit 31 at 100, and the camera reads 100 in that unit too.
    EXPECT_EQ(rate->Unit(), 31u);
    EXPECT_EQ(rate->Value(), 100);
    EXPECT_EQ(ScalarValue(0x400003, 31), 100);
    // The sync list applies as a whole, holding its choice until an explicit apply.
    EXPECT_EQ(pane_.HolderOf(0x400004)->ApplyModeOf(), int(ApplyAsWhole));
    EXPECT_EQ(static_cast<scalar_option_holder*>(pane_.HolderOf(0x400002))->Unit(), 2u);
}

TEST_F(OptionsPaneTest, TrackBarListMovesTheExposureOnlyWhenReleased) {
    OpenCamera(1);
    Build();
    auto* exposure = static_cast<scalar_option_holder*>(pane_.HolderOf(0x400002));
    HWND track = ControlOf(exposure, kIdTrack);
    RECT bar{};
    GetWindowRect(track, &bar);
    // The holder builds its value list from the track bar's pixel width, so the test rebuilds it
    // from the same width to compare.
    const std::vector<int64_t> entries = TrackValueList(2000000, bar.right - bar.left);
    ASSERT_EQ(exposure->Entries(), entries);
    // Track positions are list indexes, from 0 to the entry count minus one.
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), LRESULT(entries.size() - 1));
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), TrackPositionOf(entries, 20000));
    const int position = int(entries.size()) / 2 + 3;
    SendMessageW(track, TBM_SETPOS, TRUE, position);
    // TB_THUMBTRACK arrives while the thumb is dragged; the value is applied only on
    // TB_THUMBPOSITION, when it is released.
    SendMessageW(pane_.Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(track));
    EXPECT_EQ(ScalarValue(0x400002, 2), 20000);  // dragging changes nothing
    SendMessageW(pane_.Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(track));
    EXPECT_EQ(ScalarValue(0x400002, 2), entries[size_t(position)]);
    Pump();  // the change notice refreshes the controls
    EXPECT_EQ(Text(ControlOf(exposure, kIdEdit)), std::to_wstring(entries[size_t(position)]));
    // A key step moves one entry on.
    SendMessageW(track, TBM_SETPOS, TRUE, position + 1);
    // TB_LINEDOWN carries no position, so the holder reads the track's own position, set one
    // further above.
    SendMessageW(pane_.Handle(), WM_HSCROLL, MAKEWPARAM(TB_LINEDOWN, 0), reinterpret_cast<LPARAM>(track));
    EXPECT_EQ(ScalarValue(0x400002, 2), entries[size_t(position) + 1]);
}

TEST_F(OptionsPaneTest, EditCommitsOnEnterFocusLossAndArrows) {
    OpenCamera(1);
    Build();
    auto* exposure = static_cast<scalar_option_holder*>(pane_.HolderOf(0x400002));
    HWND edit = ControlOf(exposure, kIdEdit);
    SetWindowTextW(edit, L"50000");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);  // the edit turns Enter into command 1
    EXPECT_EQ(ScalarValue(0x400002, 2), 50000);
    SetWindowTextW(edit, L"99999999");
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    // 99999999 exceeds the maximum and is clamped, as ParseClamped does.
    EXPECT_EQ(ScalarValue(0x400002, 2), 2000000);  // clamped to the maximum
    // Focus loss after an edit commits; without an edit it does not.
    SetWindowTextW(edit, L"30000");
    // The text changed but the edit is not marked modified, so focus loss leaves the option alone.
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdEdit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(ScalarValue(0x400002, 2), 2000000);
    // EM_SETMODIFY marks the edit modified, and the next focus loss commits 30000.
    SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdEdit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(ScalarValue(0x400002, 2), 30000);
    // The up-down steps the option in the current unit.
    NMUPDOWN step{};
    step.hdr.hwndFrom = ControlOf(exposure, kIdUpDown);
    step.hdr.idFrom = kIdUpDown;
    step.hdr.code = UDN_DELTAPOS;
    step.iDelta = 7;
    // The pane returns 1 for UDN_DELTAPOS, which keeps the up-down from moving itself; the holder
    // adds the delta of 7 to the option instead.
    EXPECT_EQ(SendMessageW(pane_.Handle(), WM_NOTIFY, kIdUpDown, reinterpret_cast<LPARAM>(&step)), 1);
    EXPECT_EQ(ScalarValue(0x400002, 2), 30007);
    Pump();
    EXPECT_EQ(Text(edit), L"30007");
    // A unit change shows the option in the new unit.
    SendMessageW(ControlOf(exposure, kIdUnits), CB_SETCURSEL, 1, 0);
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdUnits, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(ControlOf(exposure, kIdUnits)));
    EXPECT_EQ(exposure->Unit(), 3u);
    EXPECT_EQ(Text(ControlOf(exposure, kIdMaximum)), L"2000");
    EXPECT_EQ(Text(edit), L"30");
    // In unit 3 the range spans under 100000, so the track bar turns continuous.
    EXPECT_FALSE(exposure->ListRange());
}

TEST_F(OptionsPaneTest, TabInTheEditMovesToTheNextControl) {
    OpenCamera(1);
    Build();
    auto* exposure = static_cast<scalar_option_holder*>(pane_.HolderOf(0x400002));
    HWND edit = ControlOf(exposure, kIdEdit);
    SetForegroundWindow(host_);
    SetFocus(edit);
    ASSERT_EQ(GetFocus(), edit);
    // The edit asks for all keys, so it receives Tab itself and has to move the focus on as a
    // dialog would.
    EXPECT_TRUE(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
    SendMessageW(edit, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), GetNextDlgTabItem(pane_.Handle(), edit, FALSE));
    EXPECT_NE(GetFocus(), edit);
}

TEST_F(OptionsPaneTest, RefusedLockResetsTheControls) {
    OpenCamera(1);
    // The wrapper refuses the lock, so each change below must fail and the controls must return to
    // the camera's values.
    RefusingSystem refusing(AppState::Get().Session().OpenSystem());
    auto* option = Option(0x400008)->AsEnum();
    // Built directly on the wrapper rather than through the pane, which would use the session's
    // system.
    enum_option_holder list(host_, ApplyAtOnce, &refusing, option, AppState::Get().Renderer());
    list.CreateControls(8, 0);
    HWND combo = list.Control(kIdList);
    const LRESULT shown = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    // Calling OnCommand directly skips the pane's message routing.
    list.OnCommand(CBN_SELCHANGE, kIdList, combo);
    int32_t value = 0;
    option->GetValue(&value);
    // 19 is the data format the camera started with.
    EXPECT_EQ(value, 19);  // unchanged
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), shown);

    scalar_option_holder scalar(host_, ApplyAtOnce, &refusing, Option(0x400002)->AsScalar(), false);
    scalar.CreateControls(8, 30);
    SetWindowTextW(scalar.Control(kIdEdit), L"1234");
    // Command id 1 is what the edit sends on Enter, so this commits the typed 1234.
    scalar.OnCommand(0, 1, scalar.Control(kIdEdit));
    EXPECT_EQ(ScalarValue(0x400002, 2), 20000);
    // The refused commit puts the camera's 20000 back into the edit.
    EXPECT_EQ(Text(scalar.Control(kIdEdit)), L"20000");
    list.DestroyControls();
    scalar.DestroyControls();
}

TEST_F(OptionsPaneTest, ApplyAsWholeKeepsTheValueUntilApplied) {
    OpenCamera(1);
    // ApplyAsWhole holds a committed value in the holder until Apply writes it.
    scalar_option_holder scalar(host_, ApplyAsWhole, AppState::Get().Session().OpenSystem(),
                                Option(0x40000A)->AsScalar(), false);
    scalar.CreateControls(8, 0);
    SetWindowTextW(scalar.Control(kIdEdit), L"700");
    scalar.OnCommand(0, 1, scalar.Control(kIdEdit));
    EXPECT_EQ(scalar.Value(), 700);
    EXPECT_EQ(ScalarValue(0x40000A, 0), 100);
    // Gain's track bar is continuous, so its position equals the value 700.
    EXPECT_EQ(SendMessageW(scalar.Control(kIdTrack), TBM_GETPOS, 0, 0), 700);
    scalar.Apply();
    EXPECT_EQ(ScalarValue(0x40000A, 0), 700);
    scalar.DestroyControls();
}

TEST_F(OptionsPaneTest, CentredRectangle) {
    OpenCamera(1);
    Build();
    option_holder* rect = pane_.HolderOf(0x400006);
    ASSERT_NE(rect, nullptr);
    HWND apply = ControlOf(rect, kIdRectApply);
    EXPECT_FALSE(IsWindowEnabled(apply));
    SetWindowTextW(ControlOf(rect, kIdRectW), L"640");  // the up-down follows its buddy
    EXPECT_TRUE(IsWindowEnabled(apply));
    SetWindowTextW(ControlOf(rect, kIdRectH), L"512");
    // With centring on, the apply places the region at the sensor's centre rather than at the
    // typed X and Y.
    SendMessageW(ControlOf(rect, kIdRectCentre), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdRectApply, BN_CLICKED), reinterpret_cast<LPARAM>(apply));
    int32_t x = 0, y = 0, w = 0, h = 0;
    Option(0x400006)->AsRect()->GetRect(&x, &y, &w, &h);
    // (1280 − 640) / 2 = 320 and (1024 − 512) / 2 = 256 on the 1280 × 1024 sensor.
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 256);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 512);
    // A successful apply disables the button until the next edit.
    EXPECT_FALSE(IsWindowEnabled(apply));
    Pump();
    // The X edit shows 320 only after the change notice is pumped.
    EXPECT_EQ(Text(ControlOf(rect, kIdRectX)), L"320");
}

TEST_F(OptionsPaneTest, EightBitDataFreezesTheRectangle) {
    OpenCamera(1);
    Build();
    option_holder* rect = pane_.HolderOf(0x400006);
    option_holder* format = pane_.HolderOf(0x400008);
    HWND list = ControlOf(format, kIdList);
    SendMessageW(list, CB_SETCURSEL, 0, 0);  // 17: 8-bit data
    // The change is routed through the pane as a real list notification would be.
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    Pump();
    // With 8-bit data the region's controls are disabled; the format at index 3 enables them
    // again.
    EXPECT_FALSE(IsWindowEnabled(ControlOf(rect, kIdRectX)));
    SendMessageW(list, CB_SETCURSEL, 3, 0);
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    Pump();
    EXPECT_TRUE(IsWindowEnabled(ControlOf(rect, kIdRectX)));
}

TEST_F(OptionsPaneTest, ColourCameraBoundsTheDigitalGainAndCentresWithItsFactor) {
    OpenCamera(2);
    Build();
    // The gain limit is a list like any other camera option; the centring factor
    // has a single value and so no holder.
    EXPECT_EQ(Holders(), (Layout{{kOwn, 0},
                                 {kScalar, 0x400002},
                                 {kRect, 0x400006},
                                 {kEnum, 0x400008},
                                 {kScalar, 0x40000A},
                                 {kEnum, 0x40000B},
                                 {kOwn, 0},
                                 {kOwn, 0}}));
    const auto& holders = pane_.Holders();
    // The digital gain holder is second to last, before binning, as in the layout above.
    auto* gain = dynamic_cast<dig_amplify_option*>(holders[holders.size() - 2].get());
    ASSERT_NE(gain, nullptr);
    HWND track = gain->Control(kIdTrack);
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 4);  // 16: a shift of up to 4
    SendMessageW(track, TBM_SETPOS, TRUE, 3);
    // TB_ENDTRACK applies the track's position to the renderer as a shift of 3.
    SendMessageW(pane_.Handle(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(track));
    EXPECT_EQ(AppState::Get().Renderer().GainShift(), 3u);
    // Lowering the limit on the camera lowers the gain on the screen too.
    HWND limit = ControlOf(pane_.HolderOf(0x40000B), kIdList);
    SendMessageW(limit, CB_SETCURSEL, 0, 0);  // 14: a shift of up to 1
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(limit));
    Pump();
    // The holder clamps its gain of 3 to the new maximum of 1 and passes that to the renderer.
    EXPECT_EQ(gain->Gain(), 1);
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 1);
    EXPECT_EQ(SendMessageW(track, TBM_GETPOS, 0, 0), 1);
    EXPECT_EQ(AppState::Get().Renderer().GainShift(), 1u);
    // Centring on the 1600 x 1200 sensor with the camera's factor of 1.
    option_holder* rect = pane_.HolderOf(0x400006);
    SetWindowTextW(ControlOf(rect, kIdRectW), L"800");
    SetWindowTextW(ControlOf(rect, kIdRectH), L"600");
    SendMessageW(ControlOf(rect, kIdRectCentre), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdRectApply, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ControlOf(rect, kIdRectApply)));
    int32_t x = 0, y = 0, w = 0, h = 0;
    Option(0x400006)->AsRect()->GetRect(&x, &y, &w, &h);
    // (1600 − 800) / 2 = 400 and (1200 − 600) / 2 = 300 with the factor of 1.
    EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{400, 300, 800, 600}));
}

TEST_F(OptionsPaneTest, CentringFactorIsTheCameraValueInUnitFive) {
    OpenCamera(1);
    // A fake scalar option with the value 2 is passed as the rectangle's centring factor and
    // records the units it is read in.
    guitest::FakeOption factor(OvTypeLib::OptionKindScalar, "factor");
    factor.value = 2;
    rect_option_holder rect(host_, ApplyAtOnce, AppState::Get().Session().OpenSystem(), Option(0x400006)->AsRect(),
                            factor.AsScalar());
    rect.CreateControls(8, 0);
    SetWindowTextW(rect.Control(kIdRectW), L"640");
    SetWindowTextW(rect.Control(kIdRectH), L"512");
    SendMessageW(rect.Control(kIdRectCentre), BM_SETCHECK, BST_CHECKED, 0);
    rect.OnCommand(BN_CLICKED, kIdRectApply, rect.Control(kIdRectApply));
    int32_t x = 0, y = 0, w = 0, h = 0;
    Option(0x400006)->AsRect()->GetRect(&x, &y, &w, &h);
    // The factor multiplies only X: (1280 − 640) / 2 × 2 = 640, while Y stays (1024 − 512) / 2 =
    // 256.
    EXPECT_EQ(x, (1280 - 640) * 2 / 2);
    EXPECT_EQ(y, (1024 - 512) / 2);
    ASSERT_FALSE(factor.unitsAsked.empty());
    // Every read of the factor is in unit 5.
    for (uint32_t unit : factor.unitsAsked) EXPECT_EQ(unit, 5u);
    rect.DestroyControls();
}

TEST_F(OptionsPaneTest, VextFrameRateChangeShortensTheExposureShown) {
    OpenCamera(3);
    AppState& state = AppState::Get();
    ASSERT_TRUE(UseTransferOf(state.Session().OpenSystem(), 0));  // live: changes are allowed
    Build();
    option_holder* exposure = pane_.HolderOf(0x400002);
    option_holder* rate = pane_.HolderOf(0x400003);
    // At 100 frames per second a frame lasts 10000 microseconds, the exposure's maximum.
    EXPECT_EQ(Text(ControlOf(exposure, kIdMaximum)), L"10000");  // 100 frames per second
    SetWindowTextW(ControlOf(exposure, kIdEdit), L"9000");
    SendMessageW(ControlOf(exposure, kIdEdit), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(ScalarValue(0x400002, 2), 9000);
    SetWindowTextW(ControlOf(rate, kIdEdit), L"1000");
    SendMessageW(ControlOf(rate, kIdEdit), WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    // At 1000 frames per second a frame lasts 1000 microseconds, so the camera cuts 9000 down, and
    // after the notice is pumped the holder shows the new maximum and value.
    EXPECT_EQ(ScalarValue(0x400002, 2), 1000);  // the camera shortened it
    EXPECT_EQ(Text(ControlOf(exposure, kIdMaximum)), L"1000");
    EXPECT_EQ(Text(ControlOf(exposure, kIdEdit)), L"1000");
}

TEST_F(OptionsPaneTest, TabThroughTheProgramsLoopMovesBetweenOptionControls) {
    OpenCamera(1);
    Build();
    HWND list = ControlOf(pane_.HolderOf(0x400008), kIdList);
    SetForegroundWindow(host_);
    SetFocus(list);
    ASSERT_EQ(GetFocus(), list);
    HWND next = GetNextDlgTabItem(pane_.Handle(), list, FALSE);
    ASSERT_NE(next, list);
    // A Tab key-down addressed to the list, as the program's loop would receive it.
    MSG tab{list, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    // PreTranslateMessage returns true once it has handled the Tab by moving the focus itself.
    EXPECT_TRUE(Glob::CMyMessageLoop::Instance().PreTranslateMessage(&tab));
    EXPECT_EQ(GetFocus(), next);
}

TEST_F(OptionsPaneTest, WorkModesSetTheSyncModeAndTheWorkersStartAndBlocking) {
    OpenCamera(1);
    Build();
    Render::PrivateRenderer& renderer = AppState::Get().Renderer();
    struct Case {
        int radio;
        int32_t sync;
        bool software, blocking;
    };
    // Expected sync, start and blocking per radio: software 4, blocking and external both 5 and
    // told apart by the blocking flag, internal 6.
    for (const Case& c : {Case{kIdModeSoftware, 4, true, false}, Case{kIdModeBlocking, 5, false, true},
                          Case{kIdModeExternal, 5, false, false}, Case{kIdModeInternal, 6, false, false}}) {
        HWND radio = GetDlgItem(pane_.Handle(), c.radio);
        // BM_CLICK sends the notification a real click would.
        SendMessageW(radio, BM_CLICK, 0, 0);
        Pump();
        int32_t sync = 0;
        Option(0x400004)->AsEnum()->GetValue(&sync);
        EXPECT_EQ(sync, c.sync) << c.radio;
        EXPECT_EQ(renderer.SoftwareStart(), c.software) << c.radio;
        EXPECT_EQ(renderer.SyncBlocking(), c.blocking) << c.radio;
        EXPECT_EQ(SendMessageW(radio, BM_GETCHECK, 0, 0), BST_CHECKED) << c.radio;  // both external modes stay apart
    }
}

TEST_F(OptionsPaneTest, SyncListSwitchesTheWorkersSoftwareStart) {
    OpenCamera(1);
    Render::PrivateRenderer& renderer = AppState::Get().Renderer();
    // Built directly on the sync option, the list alone sets the renderer's software start.
    enum_option_holder list(host_, ApplyAtOnce, AppState::Get().Session().OpenSystem(), Option(0x400004)->AsEnum(),
                            renderer);
    list.CreateControls(8, 0);
    HWND combo = list.Control(kIdList);
    SendMessageW(combo, CB_SETCURSEL, 0, 0);  // 4: software start
    list.OnCommand(CBN_SELCHANGE, kIdList, combo);
    EXPECT_TRUE(renderer.SoftwareStart());
    SendMessageW(combo, CB_SETCURSEL, 2, 0);  // 6: internal
    list.OnCommand(CBN_SELCHANGE, kIdList, combo);
    EXPECT_FALSE(renderer.SoftwareStart());
    list.DestroyControls();
}

TEST_F(OptionsPaneTest, UnitListIsHiddenOnlyWithASingleUnit) {
    OpenCamera(2);
    scalar_option_holder factor(host_, ApplyAtOnce, AppState::Get().Session().OpenSystem(),
                                Option(0x40000C)->AsScalar(), false);
    factor.CreateControls(8, 0);
    // The factor option has only unit 5, so its unit list is hidden; exposure has several and
    // keeps it shown.
    EXPECT_EQ(factor.Unit(), 5u);
    EXPECT_FALSE(IsWindowVisible(factor.Control(kIdUnits)));
    factor.DestroyControls();
    scalar_option_holder exposure(host_, ApplyAtOnce, AppState::Get().Session().OpenSystem(),
                                  Option(0x400002)->AsScalar(), false);
    exposure.CreateControls(8, 0);
    EXPECT_TRUE(IsWindowVisible(exposure.Control(kIdUnits)));
    exposure.DestroyControls();
}

TEST_F(OptionsPaneTest, ProfileLoadClampsGainAndShowsBinning) {
    OpenCamera(1);
    const std::wstring path = TempPath(L"ov-options-load.ovp");
    DeleteFileW(path.c_str());
    // The program's own settings are stored under their own section names, each with a Value key.
    WritePrivateProfileStringW(L"Цифр.усиление", L"Value", L"10", path.c_str());
    WritePrivateProfileStringW(L"Бининг", L"Value", L"8", path.c_str());
    WritePrivateProfileStringW(L"Режим работы камеры", L"Value", L"2", path.c_str());
    // Load builds the holders itself, so no Build is called.
    pane_.Load(path);
    const auto& holders = pane_.Holders();
    ASSERT_GE(holders.size(), 2u);
    auto* gain = dynamic_cast<dig_amplify_option*>(holders[holders.size() - 2].get());
    auto* binning = dynamic_cast<binning_option*>(holders.back().get());
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(binning, nullptr);
    // The mono camera's gain maximum is 8, so the saved 10 is clamped to 8.
    EXPECT_EQ(gain->Gain(), 8);
    EXPECT_EQ(SendMessageW(gain->Control(kIdTrack), TBM_GETPOS, 0, 0), 8);
    EXPECT_EQ(SendMessageW(gain->Control(kIdTrack), TBM_GETRANGEMAX, 0, 0), 8);
    EXPECT_EQ(ListText(binning->Control(kIdList)), L"8 x 8");
    // Binning 8 reaches the renderer as well as the list.
    EXPECT_EQ(AppState::Get().Renderer().Binning(), 8u);
    int32_t sync = 0;
    Option(0x400004)->AsEnum()->GetValue(&sync);
    EXPECT_EQ(sync, 5);  // work mode 2: external synchronisation
    EXPECT_EQ(SendMessageW(GetDlgItem(pane_.Handle(), kIdModeExternal), BM_GETCHECK, 0, 0), BST_CHECKED);
    DeleteFileW(path.c_str());
}

TEST_F(OptionsPaneTest, SaveWritesEverySectionAndLoadRestoresIt) {
    OpenCamera(1);
    Build();
    auto* exposure = static_cast<scalar_option_holder*>(pane_.HolderOf(0x400002));
    SetWindowTextW(ControlOf(exposure, kIdEdit), L"4321");
    SendMessageW(ControlOf(exposure, kIdEdit), WM_KEYDOWN, VK_RETURN, 0);
    // Binning is the last holder; index 2 is 4 × 4.
    HWND binning = pane_.Holders().back()->Control(kIdList);
    SendMessageW(binning, CB_SETCURSEL, 2, 0);
    SendMessageW(pane_.Handle(), WM_COMMAND, MAKEWPARAM(kIdList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(binning));
    EXPECT_EQ(AppState::Get().Renderer().Binning(), 4u);
    const std::wstring path = TempPath(L"ov-options-save.ovp");
    DeleteFileW(path.c_str());
    pane_.Save(path);
    wchar_t text[64] = {};
    GetPrivateProfileStringW(L"Бининг", L"Value", L"", text, 64, path.c_str());
    EXPECT_STREQ(text, L"4");
    GetPrivateProfileStringW(L"Режим работы камеры", L"Value", L"", text, 64, path.c_str());
    // Internal synchronisation is work mode 0, and the digital gain was left at 0.
    EXPECT_STREQ(text, L"0");
    GetPrivateProfileStringW(L"Цифр.усиление", L"Value", L"", text, 64, path.c_str());
    EXPECT_STREQ(text, L"0");
    // A fresh camera takes the saved values back.
    pane_.Destroy();
    DllModule::Lib3Wrapper::Lib3ReleaseSystem(1);
    AppState::Get().Session().Adopt(AppState::Get().Session().TypeId(), nullptr);
    AppState::Get().Renderer().SetBinning(1);
    OpenCamera(1);
    // A fresh camera starts at 20000, so 4321 after Load comes from the file.
    EXPECT_EQ(ScalarValue(0x400002, 2), 20000);
    pane_.Load(path);
    EXPECT_EQ(ScalarValue(0x400002, 2), 4321);
    EXPECT_EQ(Text(pane_.HolderOf(0x400002)->Control(kIdEdit)), L"4321");
    EXPECT_EQ(ListText(pane_.Holders().back()->Control(kIdList)), L"4 x 4");
    DeleteFileW(path.c_str());
}

TEST_F(OptionsPaneTest, ProfileUnitTheOptionLacksLeavesTheShownUnit) {
    OpenCamera(1);
    const std::wstring path = TempPath(L"ov-options-unit.ovp");
    DeleteFileW(path.c_str());
    // A camera option's section is its name with "_0" appended.
    const std::wstring section = AnsiToWide(Option(0x400002)->GetName(0)) + L"_0";
    WritePrivateProfileStringW(section.c_str(), L"Value", L"99999999", path.c_str());
    WritePrivateProfileStringW(section.c_str(), L"Unit", L"77", path.c_str());
    pane_.Load(path);
    auto* exposure = static_cast<scalar_option_holder*>(pane_.HolderOf(0x400002));
    // A value in a unit the camera lacks means nothing: microseconds and the camera's value stay, and the edit shows
    // them.
    EXPECT_EQ(exposure->Unit(), 2u);
    EXPECT_EQ(ScalarValue(0x400002, 2), 20000);
    EXPECT_EQ(Text(ControlOf(exposure, kIdEdit)), L"20000");
    // The track bar is still set up, with a range above zero.
    EXPECT_GT(SendMessageW(ControlOf(exposure, kIdTrack), TBM_GETRANGEMAX, 0, 0), 0);
    DeleteFileW(path.c_str());
}

TEST_F(OptionsPaneTest, UnbuildableSystemLeavesThePaneDisabled) {
    // The pane is created without a camera: Adopt with null leaves the session without a system.
    ASSERT_NE(pane_.Create(host_, RECT{0, 0, 300, 600}, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
    AppState::Get().Session().Adopt(AppState::Get().Session().TypeId(), nullptr);
    // Build finds no system, builds no holder and disables the pane.
    Build();
    EXPECT_TRUE(pane_.Holders().empty());
    EXPECT_FALSE(IsWindowEnabled(pane_.Handle()));
}

// ---- the pane inside the main window ----

using guitest::PumpUntil;

// Sums the first channel at 64 points, an 8 × 8 grid from (100, 100) in steps of 130 across and
// 100 down; a failed read gives 0, meaning no frame yet.
uint64_t Brightness() {
    uint64_t sum = 0;
    for (int i = 0; i < 64; ++i) {
        uint32_t values[3] = {}, count = 0;
        if (!AppState::Get().Renderer().GetPixel(100 + (i % 8) * 130, 100 + (i / 8) * 100, values, &count)) return 0;
        sum += values[0];
    }
    return sum;
}

TEST(OptionsPaneInMainWindow, ShorterExposureDarkensTheLiveImage) {
    OvSimReset();
    OvSimSetFastMode(1);
    // The catcher records message boxes while it lives; Forget drops those left from earlier
    // tests.
    MessageBoxCatcher catcher;
    MessageBoxCatcher::Forget();
    const std::wstring path = TempPath(L"ov-options-live.ovp");
    DeleteFileW(path.c_str());
    // A profile with TYPE_ID 1 and series off.
    WritePrivateProfileStringW(L"SYSTEM", L"TYPE_ID", L"1", path.c_str());
    WritePrivateProfileStringW(L"SERIA", L"Value", L"0", path.c_str());
    auto window = std::make_unique<AppGui::MainWindow>(AppState::Get().Session(), AppState::Get().Renderer(), path);
    ASSERT_NE(window->CreateMain(), nullptr);
    ShowWindow(window->Handle(), SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return window->IsSystemOpen(); }));
    CamOptionsChildPane& pane = *window->OptionsPane();
    // In the main window the pane is as wide as a holder plus the 8-pixel margin.
    EXPECT_EQ(pane.ContentWidth(), 8 + kHolderWidth);
    ASSERT_TRUE(PumpUntil([&] { return Brightness() > 0; }));
    const uint64_t before = Brightness();
    option_holder* exposure = pane.HolderOf(0x400002);
    ASSERT_NE(exposure, nullptr);
    // The exposure goes from 20000 to 2000 microseconds, a tenth, so the sum is expected to fall
    // below a third of its earlier value.
    SetWindowTextW(exposure->Control(kIdEdit), L"2000");
    SendMessageW(exposure->Control(kIdEdit), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(PumpUntil([&] {
        const uint64_t now = Brightness();
        return now > 0 && now < before / 3;
    })) << before
        << " " << Brightness();
    // The window is destroyed and the queue pumped before release, so destruction messages find
    // the object still alive.
    DestroyWindow(window->Handle());
    Pump();
    window.reset();
    DeleteFileW(path.c_str());
    EXPECT_TRUE(MessageBoxCatcher::Boxes().empty());
}

}  // namespace
