// The recording panel's arithmetic and texts: playback speed, stepping with
// the wrap, the level sliders, the available-frames line, the rate-dependent
// value, gamma and the film name.
#include <gtest/gtest.h>

#include "AppGui/VextControlPanel/PanelLogic.h"

namespace {

using namespace AppGui::VextPanel;

// The magnitude is 2^(position-3), so positions 1..5 give 0.25, 0.5, 1, 2 and 4. The sign comes
// from the current speed, and a current speed of 0 counts as forward. Powers of two are exact, so
// comparing doubles with EXPECT_EQ holds.
TEST(VextPanelLogic, SpeedTakesTheDirectionOfTheCurrentSpeed) {
    struct Case {
        int position;
        double current, expected;
    };
    for (const Case& c :
         {Case{5, -1.0, -4.0}, Case{1, 2.0, 0.25}, Case{3, 0.0, 1.0}, Case{2, -0.25, -0.5}, Case{4, 4.0, 2.0}})
        EXPECT_EQ(SpeedForSlider(c.position, c.current), c.expected) << c.position << " " << c.current;
}

TEST(VextPanelLogic, SteppingWrapsAtBothEnds) {
    struct Case {
        int32_t current;
        int step;
        int32_t expected;
    };
    // With range 10..250, stepping back from 10 gives 250 and stepping forward from 250 gives 10.
    // A current frame of 0, below the range, stepping back also gives 250.
    for (const Case& c : {Case{10, -1, 250}, Case{250, 1, 10}, Case{11, -1, 10}, Case{249, 1, 250}, Case{0, -1, 250}})
        EXPECT_EQ(SteppedFrame(c.current, c.step, 10, 250), c.expected) << c.current << " " << c.step;
}

TEST(VextPanelLogic, BlackStaysBelowWhite) {
    struct Case {
        int black, white;
        bool whiteMoved;
        int expectedBlack, expectedWhite;
    };
    // The moved level stays and the other is pushed one step away (white moved to 400 pushes black
    // to 399). At a limit the moved one gives way: black at 0xFFFF becomes 0xFFFE, and white moved
    // onto 1 becomes 2.
    const Case cases[] = {
        {0xFFFF, 0xFFFF, false, 0xFFFE, 0xFFFF},  // black moved onto white at its maximum
        {500, 500, false, 500, 501},
        {500, 400, true, 399, 400},
        {1, 1, true, 1, 2},  // white moved onto black at its minimum
        {300, 900, true, 300, 900},
    };
    for (const Case& c : cases) {
        const Levels levels = PushedLevels(c.black, c.white, c.whiteMoved, 1, 0xFFFF);
        EXPECT_EQ(levels.black, c.expectedBlack) << c.black << " " << c.white;
        EXPECT_EQ(levels.white, c.expectedWhite) << c.black << " " << c.white;
    }
}

TEST(VextPanelLogic, AvailableFramesLine) {
    // The traced cases give (first-1)*second frames, never negative, and frames divided by the
    // third argument as seconds. With 0 the seconds equal the frames (20 gives 20.00). The time is
    // padded to five characters, which is why 0.00 has two spaces before сек.
    EXPECT_EQ(AvailableFramesText(1, 1, 1000), L" Доступно для записи: 0 кадров (Время: 0.00  сек.)");
    EXPECT_EQ(AvailableFramesText(0, 1, 1000), L" Доступно для записи: 0 кадров (Время: 0.00  сек.)");
    EXPECT_EQ(AvailableFramesText(3276, 1, 100), L" Доступно для записи: 3275 кадров (Время: 32.75 сек.)");
    EXPECT_EQ(AvailableFramesText(11, 2, 0), L" Доступно для записи: 20 кадров (Время: 20.00 сек.)");
}

TEST(VextPanelLogic, RateDependentValueAndGamma) {
    // The cases fit 200000 divided by the argument plus 5, with 0 giving 200005 and -1 giving 1.
    // The gamma slider value is divided by 5 and shown with one decimal: 25 gives 5.0 and 5 gives
    // 1.0.
    EXPECT_EQ(RateDependentValue(1000), 205);
    EXPECT_EQ(RateDependentValue(10), 20005);
    EXPECT_EQ(RateDependentValue(0), 200005);
    EXPECT_EQ(RateDependentValue(-1), 1);
    EXPECT_EQ(GammaText(25), L"5.0");
    EXPECT_EQ(GammaText(5), L"1.0");
    EXPECT_FLOAT_EQ(GammaForSlider(25), 5.0f);
}

TEST(VextPanelLogic, FilmNameIsCutAtTheFirstDotOfTheFileName) {
    struct Case {
        const wchar_t* text;
        bool avi;
        const wchar_t* expected;
    };
    // The name is cut at the first dot of the file name only, so the dot in my.films is kept. .avi
    // is appended when avi is true, and an empty name stays empty.
    const Case cases[] = {
        {L"C:\\films\\test.old.avi", true, L"C:\\films\\test.avi"},
        {L"C:\\films\\test.avi", true, L"C:\\films\\test.avi"},
        {L"C:\\my.films\\test", true, L"C:\\my.films\\test.avi"},
        {L"C:\\films\\test.tif", false, L"C:\\films\\test"},
        {L"", true, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalisedFilmName(c.text, c.avi), c.expected) << c.text;
}

TEST(VextPanelLogic, FilmPathLiesInTheCaptureFolderUnlessItIsFull) {
    // A relative name joins the folder with exactly one backslash, whether or not the folder ends
    // in one. A drive path, a drive-relative c:f.avi, a UNC path or a /-rooted path is kept as it
    // is.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"bare.avi", L"D:\\кадры\\bare.avi"},
        {L"sub\\f.avi", L"D:\\кадры\\sub\\f.avi"},
        {L"C:\\f.avi", L"C:\\f.avi"},
        {L"c:f.avi", L"c:f.avi"},
        {L"\\\\host\\f.avi", L"\\\\host\\f.avi"},
        {L"/tmp/f.avi", L"/tmp/f.avi"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(AppGui::VextPanel::FilmPathIn(L"D:\\кадры", name), expected) << name;
        EXPECT_EQ(AppGui::VextPanel::FilmPathIn(L"D:\\кадры\\", name), expected) << name;
    }
    // With no capture folder, the name is returned unchanged.
    EXPECT_EQ(AppGui::VextPanel::FilmPathIn(L"", L"bare.avi"), L"bare.avi");
}

}  // namespace

// A 4000 frame rate makes each frame 250 µs. Frame 0 is 10 frames before the trigger, -2.500 ms.
// Offsets under 1000 µs are shown in whole µs (frame 9 gives -250); larger ones are shown in ms
// with three decimals (frame 39 is 29*250 = 7250 µs, giving 7.250).
TEST(VextPanelLogic, TimeFromTheTriggerFrame) {
    // 40 frames, a quarter before the trigger: frame 10 is the trigger's.
    const FilmClock clock = MakeFilmClock(0, 39, 25, 4000);
    EXPECT_EQ(clock.triggerFrame, 10);
    struct Case {
        int32_t frame;
        const wchar_t* number;
        bool milliseconds;
    };
    const Case cases[] = {{0, L"-2.500", true}, {6, L"-1.000", true}, {9, L"-250", false},
                          {10, L"0", false},    {11, L"250", false},  {39, L"7.250", true}};
    for (const Case& c : cases) {
        const TriggerTime time = TimeFromTrigger(clock, c.frame);
        EXPECT_EQ(time.number, c.number) << c.frame;
        EXPECT_EQ(time.milliseconds, c.milliseconds) << c.frame;
    }
    // With 100 percent before the trigger on frames 5..14, the trigger frame is 15, one past the
    // last.
    EXPECT_EQ(MakeFilmClock(5, 14, 100, 1000).triggerFrame, 15);                // all before: past the last frame
    EXPECT_TRUE(TimeFromTrigger(MakeFilmClock(0, 9, 0, 0), 3).number.empty());  // no frame rate, no time
}
