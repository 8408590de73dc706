// The film's activity trace in the recording panel with the simulated camera:
// a film with an event at a known frame (mono and colour, a flash and an
// object entering) has its largest change there, the event commands land on
// it from either side, a click on the strip shows a frame and the fragment
// command gives the event plus and minus the margin; stepping and an export
// work while the trace is measured, the frame on show stays the stepped one,
// and the finished trace equals one measured frame by frame in film order.
#include "AppGui/Settings/OptionSections.h"
#include "Kernels/ActivityTrace.h"
#include "Lib3Wrapper/Exports.h"
#include "Lib3Wrapper/OvTypeLib/FrameFetch.h"
#include "VextPanelFixture.h"

namespace {

using namespace vextpanel;

constexpr int32_t kEvent = 77;
constexpr uint32_t kSensor = 0x100004;
constexpr int32_t kColourSensor = 44;

class ActivityTraceTest : public VextPanelTest {
protected:
    const AppGui::VextPanel::ActivityStrip& Strip() { return panel_->Activity().Strip(); }
    // Waits (pumping) until the whole film is measured.
    bool Measured() {
        for (int tries = 0; tries < 6; ++tries)
            if (PumpUntil([&] { return Strip().Trace().Complete(); })) return true;
        return false;
    }
    int32_t Position() { return int32_t(Slider(IDC_VEXT_FRAME_SLIDER, TBM_GETPOS)); }
    void GoTo(int32_t frame) { Scroll(IDC_VEXT_FRAME_SLIDER, frame); }
    // The trace measured frame by frame in film order from the frames the camera holds.
    Kernels::ActivityTrace FrameByFrame(int32_t last) {
        Kernels::ActivityTrace trace(0, last);
        std::vector<uint16_t> frame(1024 * 1024), kept(frame.size());
        for (int32_t i = 0; i <= last; ++i) {
            EXPECT_EQ(OvSimExpectedVextFrame(0, i, frame.data(), frame.size()), 0) << i;
            trace.Set(i, Kernels::FinishFrameActivity(
                             Kernels::SumFrameActivity(frame.data(), kept.data(), frame.size(), i > 0)));
        }
        return trace;
    }
};

TEST_F(ActivityTraceTest, AnEventIsFoundFromEitherSideInMonoAndColour) {
    for (int32_t sensor : {0, kColourSensor}) {
        if (sensor) {
            // The profile chooses the sensor before the camera starts, in
            // the section the camera's own name for the option gives.
            DestroyWindow(window_->Handle());
            Pump();
            IOvSystem* probe = nullptr;
            ASSERT_TRUE(DllModule::Lib3Wrapper::Lib3CreateSystem(VextSystemType, &probe, nullptr));
            const std::wstring section = AppGui::Settings::OptionSectionName(FindSystemOption(probe, kSensor));
            DllModule::Lib3Wrapper::Lib3ReleaseSystem(VextSystemType);
            WritePrivateProfileStringW(section.c_str(), L"Value", std::to_wstring(sensor).c_str(), profile_.c_str());
            OpenWindow(profile_);
        }
        for (uint32_t kind : {OVSIM_VEXT_EVENT_FLASH, OVSIM_VEXT_EVENT_OBJECT}) {
            SCOPED_TRACE(testing::Message() << "sensor " << sensor << " event " << kind);
            OvSimSetVextEvent(kind, kEvent);
            if (panel_->CurrentMode() == VextCommandBar::ModePlayback) answers_.Then(IDYES);
            Record();
            ASSERT_TRUE(Measured());
            {
                const FrameFetch fetch(AppState::Get().Session().OpenTransfer(), 0);
                ASSERT_EQ(fetch.Layout(), sensor ? Bayer : Mono);
            }
            EXPECT_EQ(Strip().Trace().LargestChange()->first, kEvent);
            struct Case {
                int32_t from;
                UINT command;
            };
            for (const Case& c : {Case{0, IDC_VEXT_EVENT_NEXT}, Case{kEvent - 1, IDC_VEXT_EVENT_NEXT},
                                  Case{kEvent + 1, IDC_VEXT_EVENT_PREVIOUS}, Case{Last(), IDC_VEXT_EVENT_PREVIOUS}}) {
                GoTo(c.from);
                Command(c.command);
                EXPECT_EQ(Position(), kEvent) << c.from;
                EXPECT_EQ(AppState::Get().Renderer().FrameIndex(), kEvent) << c.from;
            }
            // A click on the strip (below the threshold line) shows the frame under it.
            GoTo(0);
            const LONG bottom = guitest::ClientSize(Strip().Handle()).cy - 1;
            SendMessageW(Strip().Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                         MAKELPARAM(Strip().XOfFrame(kEvent + 20), bottom));
            EXPECT_EQ(Position(), kEvent + 20);
            SetText(IDC_VEXT_EVENT_MARGIN, L"12");
            Command(IDC_VEXT_EVENT_FRAGMENT);
            EXPECT_EQ(Text(IDC_VEXT_FIRST), std::to_wstring(kEvent - 12));
            EXPECT_EQ(Text(IDC_VEXT_LAST), std::to_wstring(kEvent + 12));
        }
    }
}

TEST_F(ActivityTraceTest, SteppingAndAnExportWorkWhileTheTraceIsMeasured) {
    OvSimSetVextEvent(OVSIM_VEXT_EVENT_OBJECT, kEvent);
    Record();
    const int32_t last = Last();
    // Each step shows its own frame, however the trace reads the camera meanwhile.
    std::vector<uint16_t> expected(1024 * 1024);
    for (int32_t step = 1; step <= 3; ++step) {
        Command(ID_VEXT_STEP);
        EXPECT_EQ(AppState::Get().Renderer().FrameIndex(), step);
    }
    const std::wstring folder = FilmFolder(L"trace");
    AppState::Get().Session().SetCaptureFolder(folder);
    ChooseFormat(AppGui::VextPanel::FormatTif);
    SetText(IDC_VEXT_FIRST, L"2");
    SetText(IDC_VEXT_LAST, L"5");
    Save();
    EXPECT_EQ(TiffIndexes(folder), (std::vector<int32_t>{2, 3, 4, 5}));
    Command(ID_VEXT_STEP);
    ASSERT_TRUE(Measured());
    // The frame on show is still the stepped one: the trace read the camera beside it.
    ASSERT_EQ(OvSimExpectedVextFrame(0, 4, expected.data(), expected.size()), 0);
    for (uint32_t at : {0u, 515u * 1024 + 300, 1024u * 1024 - 1}) {
        uint32_t values[3] = {}, count = 0;
        ASSERT_TRUE(AppState::Get().Renderer().GetPixel(int32_t(at % 1024), int32_t(at / 1024), values, &count));
        EXPECT_EQ(values[0], uint32_t(expected[at] >> 8)) << at;
    }
    EXPECT_EQ(Strip().Trace(), FrameByFrame(last));
    EXPECT_TRUE(answers_.boxes.empty());
}

}  // namespace
