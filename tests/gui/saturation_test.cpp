// Sensor saturation in the viewer: the count of a known share in the status
// bar and the statistics pane, the marks switched on and off, for both camera
// families; and the film's time from the trigger beside the frame number.
#include <functional>

#include "AppGui/Panes/ViewStatisticChildPane.h"
#include "Render/FrameSurface.h"
#include "VextPanelFixture.h"

namespace vextpanel {

namespace {

constexpr uint32_t kFrameRate = 0x400003;

// Sets the share of saturated pixels of every frame from now on.
void Saturate(uint32_t partsPerMillion) { OvSimSetSaturatedShare(partsPerMillion); }

}  // namespace

class SaturationTest : public VextPanelTest {
protected:
    // The next recording: its pre-trigger share and length (the options pane
    // gives a VEXT camera 100 frames per second).
    void SetPretriggerAndLength(int32_t percent, int32_t frames) {
        ASSERT_TRUE(Option(kPretrigger)->AsScalar()->SetValue(0, percent));
        ASSERT_TRUE(Option(kFramePosition)->AsScalar()->SetValue(0, frames));
        // Recording applies the options pane's values again: it reads these first.
        window_->OptionsPane()->Build();
    }
    // The statistics tab's surface once it has drawn a frame with the count on.
    Render::FrameSaturation StatisticsSaturation() {
        AppGui::ViewStatisticChildPane* pane = window_->OutputPane()->StatisticPane();
        return pane && pane->Surface() ? pane->Surface()->LastSaturation() : Render::FrameSaturation{};
    }
    bool RedrawnUntil(const std::function<bool()>& done) {
        return PumpUntil([&] {
            AppState::Get().Renderer().Redraw();
            return done();
        });
    }
};

TEST_F(SaturationTest, KnownShareIsCountedInTheStatusBarAndTheStatisticsPane) {
    Saturate(10000);  // 1 %: 10485 of 1024 x 1024 pixels
    SetPretriggerAndLength(0, 8);
    Record();
    EXPECT_TRUE(window_->StatusText(4).empty());
    SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_SATURATION, 0);
    EXPECT_TRUE(window_->ShowSaturation());
    EXPECT_TRUE(PumpUntil([&] { return window_->StatusText(4) == L" Насыщено: 10485 (1.00%)"; }))
        << std::string(window_->StatusText(4).begin(), window_->StatusText(4).end());
    if (!window_->ShowStatistics()) SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_STATISTICS, 0);
    EXPECT_TRUE(RedrawnUntil([&] { return StatisticsSaturation().count == 10485; }));
    EXPECT_EQ(StatisticsSaturation().CountAndShare(), "10485 (1.00%)");
    EXPECT_EQ(StatisticsSaturation().sensorTop, 0xFFC0);  // VEXT's 10 bits

    SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_SATURATION, 0);
    EXPECT_TRUE(window_->StatusText(4).empty());
    Saturate(0);
}

TEST_F(SaturationTest, MarksComeAndGoWithTheToggle) {
    Saturate(1000000);  // every pixel at the top
    SetPretriggerAndLength(0, 8);
    Record();
    Pump();
    const std::vector<COLORREF> plain = Picture();
    EXPECT_EQ(plain.front(), RGB(255, 255, 255));
    SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_SATURATION, 0);
    Pump();
    for (COLORREF pixel : Picture()) EXPECT_EQ(pixel, Render::kSensorSaturatedColour);
    SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_SATURATION, 0);
    Pump();
    EXPECT_EQ(Picture(), plain);
    Saturate(0);
}

TEST_F(SaturationTest, DisplayWhiteLevelBelowTheTopIsMarkedApart) {
    Saturate(0);
    SetPretriggerAndLength(0, 8);
    Record();
    SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_SATURATION, 0);
    // The white level at the black's minimum pushes black to 1 and white to 2:
    // everything but black shows white, and no pixel is at the sensor's top.
    Scroll(IDC_VEXT_WHITE, 1);
    Pump();
    size_t clipped = 0;
    for (COLORREF pixel : Picture()) {
        EXPECT_NE(pixel, Render::kSensorSaturatedColour);
        clipped += pixel == Render::kDisplayClippedColour;
    }
    EXPECT_GT(clipped, 32u);
    EXPECT_TRUE(PumpUntil([&] { return window_->StatusText(4) == L" Насыщено: 0 (0.00%)"; }));
    Scroll(IDC_VEXT_WHITE, 0xFFFF);
    SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_SATURATION, 0);
}

TEST_F(SaturationTest, FramesShowTheirTimeFromTheTrigger) {
    // Half of the film before the trigger. The options pane keeps the film's
    // length in percent of the memory: about 33 frames.
    SetPretriggerAndLength(50, 33);
    Record();
    const int32_t frames = Last() + 1, trigger = frames * 50 / 100;
    ASSERT_GE(frames, 10);
    int32_t fps = 0;
    Option(kFrameRate)->AsScalar()->GetValue(31, &fps);
    ASSERT_EQ(fps, 100);
    struct Case {
        int32_t fromTrigger;
        const wchar_t* time;
    };
    const Case cases[] = {
        {-5, L"-50.000 мс"}, {-1, L"-10.000 мс"}, {0, L"0 мкс"}, {1, L"10.000 мс"}, {4, L"40.000 мс"}};
    for (const Case& c : cases) {
        Scroll(IDC_VEXT_FRAME_SLIDER, trigger + c.fromTrigger);
        EXPECT_EQ(Text(IDC_VEXT_FRAME_NUMBER), std::to_wstring(trigger + c.fromTrigger));
        EXPECT_EQ(Text(IDC_VEXT_TRIGGER_TIME), c.time) << c.fromTrigger;
    }
    Command(ID_VEXT_STEP);
    EXPECT_EQ(Text(IDC_VEXT_TRIGGER_TIME), L"50.000 мс");
}

// Not a check: playback of a film with a band of saturated pixels and the white
// level below the brightest parts, the marks on, for
// scripts/saturation-screenshot.sh, which sets OV_SATURATION_SCREENSHOT_DIR,
// takes the screenshot when "saturation.ready" appears there and then creates
// "saturation.done".
TEST_F(SaturationTest, ShowForScreenshots) {
    const char* folder = std::getenv("OV_SATURATION_SCREENSHOT_DIR");
    if (!folder) GTEST_SKIP() << "only for scripts/saturation-screenshot.sh";
    const std::string dir = folder;
    ShowWindow(window_->Handle(), SW_MAXIMIZE);
    Pump();
    Saturate(60000);  // 6 %: a band across the middle of the frame
    SetPretriggerAndLength(50, 40);
    Record();
    Scroll(IDC_VEXT_FRAME_SLIDER, 12);
    Scroll(IDC_VEXT_WHITE, 0x9000);
    SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_SATURATION, 0);
    SendMessageW(window_->Handle(), WM_COMMAND, ID_ZOOM_FIT, 0);
    if (!window_->ShowStatistics()) SendMessageW(window_->Handle(), WM_COMMAND, ID_SHOW_STATISTICS, 0);
    RedrawnUntil([&] { return StatisticsSaturation().on; });
    RedrawWindow(window_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    AppState::Get().Renderer().Redraw();
    std::ofstream(dir + "\\saturation.ready") << "saturation";
    const std::string done = dir + "\\saturation.done";
    for (int i = 0; i < 3000 && GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
        Pump();
        Sleep(20);
    }
    Saturate(0);
}

}  // namespace vextpanel
