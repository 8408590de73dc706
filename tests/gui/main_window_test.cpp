// The main window driven as a user would: profiles from the command line and
// from files, live frames, pause and resume, frame saving, zoom commands,
// status refresh, close; message boxes are caught and recorded.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "GuiTestSupport.h"
#include "TextFit.h"
#include "AppGui/AppMessages.h"
#include "AppGui/AppState.h"
#include "AppGui/CommandLine.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Options/OptionHolder.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/ZoomSteps.h"
#include "Render/PrivateRenderer.h"
#include "ovlib3_sim.h"
#include "support/MessageBoxCatcher.h"

namespace {

using AppGui::MainWindow;
using AppGui::ProfilePathFromCommandLine;

// ProfilePathFromCommandLine takes the raw command line and yields the path the window opens;
// these expectations pin down quoting, a further extension after ".ovp", letter case and paths
// without the extension.
TEST(CommandLine, ProfilePathRules) {
    EXPECT_EQ(ProfilePathFromCommandLine(L"\"C:\\cams\\demo.ovp\""), L"C:\\cams\\demo.ovp ");
    EXPECT_EQ(ProfilePathFromCommandLine(L"C:\\cams\\demo.ovp"), L"C:\\cams\\demo.ovp");
    // A further extension after ".ovp" is cut off and the search goes on.
    EXPECT_EQ(ProfilePathFromCommandLine(L"C:\\cams\\demo.ovp.bak"), L"C:\\cams\\demo.ovp");
    // Only three letters are compared: ".ovpx" is taken whole, in any case.
    EXPECT_EQ(ProfilePathFromCommandLine(L"C:\\cams\\demo.OvPx"), L"C:\\cams\\demo.OvPx");
    // A dot inside a folder name does not count as the extension: with no ".ovp" anywhere the
    // result is empty, the same as for an empty command line.
    EXPECT_EQ(ProfilePathFromCommandLine(L"C:\\my.dir\\demo.txt"), L"");
    EXPECT_EQ(ProfilePathFromCommandLine(L""), L"");
}

// GetTempPathW returns the folder with a trailing backslash, so callers append a bare file name to
// it.
std::wstring TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

// Writes an ANSI (code page 1251) profile; the text is given in UTF-8.
std::wstring WriteProfile(const std::wstring& name, const std::string& utf8) {
    const std::wstring path = TempFolder() + name;
    // With a length of -1 the count includes the terminating NUL, so the wide buffer holds the
    // text plus one zero.
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring text(wide, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), wide);
    // Code page 1251 is single-byte, so twice the wide length is more room than the converted text
    // needs.
    std::string ansi(text.size() * 2, '\0');
    // The converter, also given -1, writes and counts the terminating NUL; subtracting one keeps
    // only the text's bytes, e.g. "Ab" converts to 3 and the string keeps 2.
    ansi.resize(WideCharToMultiByte(1251, 0, text.c_str(), -1, ansi.data(), int(ansi.size()), nullptr, nullptr) - 1);
    // CREATE_ALWAYS replaces a profile left by an earlier run, so each test reads only what it
    // wrote.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, ansi.data(), DWORD(ansi.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

// The title is read into a fixed 512-character buffer; a longer title comes back cut.
std::wstring Title(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

using guitest::Pump;

using guitest::PumpUntil;

class MainWindowTest : public ::testing::Test {
protected:
    // The simulator is reset and sped up and recorded message boxes are dropped, so each test
    // starts with a fresh camera and sees only its own boxes.
    void SetUp() override {
        OvSimReset();
        OvSimSetFastMode(1);
        MessageBoxCatcher::Forget();
    }
    void TearDown() override {
        // The window is destroyed and the queue pumped before the object is released, so messages
        // produced by the destruction are handled while the MainWindow still exists; a test that
        // destroyed it itself leaves a null handle and skips this.
        if (window_ && window_->Handle()) DestroyWindow(window_->Handle());
        Pump();
        window_.reset();
    }
    // The command line goes through the same parsing as at start-up, so quoted and bare paths
    // reach the window as a user's would.
    void Open(const std::wstring& commandLine) {
        window_ = std::make_unique<MainWindow>(AppState::Get().Session(), AppState::Get().Renderer(),
                                               ProfilePathFromCommandLine(commandLine));
        ASSERT_NE(window_->CreateMain(), nullptr);
        ShowWindow(window_->Handle(), SW_SHOW);
        Pump();
    }
    // SendMessageW runs the command handler synchronously, so the window's state can be checked
    // right after the call.
    void Command(UINT id) { SendMessageW(window_->Handle(), WM_COMMAND, id, 0); }
    // Matches a whole log line exactly; with no output pane nothing can have been logged, so the
    // answer is false.
    bool Logged(const std::wstring& text) {
        if (!window_->OutputPane()) return false;
        const std::vector<std::wstring> lines = window_->OutputPane()->LogPane().Lines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    // -1000 marks a window without a frame view, a value no zoom step produces.
    int Zoom() { return window_->FrameZoom() ? window_->FrameZoom()->Zoom() : -1000; }

    MessageBoxCatcher catcher_;
    std::unique_ptr<MainWindow> window_;
};

const char* const kZelProfile = "[SYSTEM]\r\nTYPE_ID=1\r\nNAME=Камера для проверки\r\n[SERIA]\r\nValue=0\r\n";

TEST_F(MainWindowTest, ProfileOpensLiveCameraAndCloseReturnsToTheEmptyWindow) {
    // The profile path is quoted as the shell passes a path that may hold spaces.
    Open(L"\"" + WriteProfile(L"ov-main-live.ovp", kZelProfile) + L"\"");
    // Opening the camera is finished through queued messages, so the test pumps until the system
    // is open rather than checking at once.
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    EXPECT_EQ(Title(window_->Handle()), L"OvWinShell/ Камера для проверки /");
    EXPECT_NE(window_->ZelToolbar(), nullptr);
    EXPECT_FALSE(window_->Series());  // [SERIA] Value=0
    double rate = 0;
    // A positive frame rate shows frames are arriving; status pane 3 switches to the fps text on a
    // later refresh.
    EXPECT_TRUE(PumpUntil([&] { return AppState::Get().Renderer().GetFrameRate(&rate) && rate > 0; }));
    const std::wstring fps = L" Fps = ";
    EXPECT_TRUE(PumpUntil([&] { return window_->StatusText(3).compare(0, fps.size(), fps) == 0; }));
    EXPECT_EQ(window_->StatusText(1), L"(Масштаб 100%)");

    // ID_PAUSE_INPUT toggles: the first command pauses, the second resumes.
    Command(ID_PAUSE_INPUT);
    EXPECT_TRUE(window_->IsPaused());
    EXPECT_TRUE(AppState::Get().Renderer().GetFrameRate(&rate));  // the frame is kept
    EXPECT_EQ(window_->StatusText(3), L"Ввод остановлен");
    Command(ID_PAUSE_INPUT);
    EXPECT_FALSE(window_->IsPaused());
    EXPECT_TRUE(PumpUntil([&] { return window_->StatusText(3).compare(0, fps.size(), fps) == 0; }));

    // Closing must undo everything the profile set up: client, toolbar, session system, title
    // suffix and status text, without any box.
    Command(ID_CAMERA_CLOSE);
    EXPECT_FALSE(window_->IsSystemOpen());
    EXPECT_EQ(window_->Client(), nullptr);
    EXPECT_EQ(window_->ZelToolbar(), nullptr);
    EXPECT_EQ(AppState::Get().Session().OpenSystem(), nullptr);
    EXPECT_EQ(Title(window_->Handle()), L"OvWinShell");
    EXPECT_TRUE(window_->StatusText(3).empty());
    EXPECT_TRUE(MessageBoxCatcher::Boxes().empty());
}

TEST_F(MainWindowTest, LiveSaturationIsCountedForTheDataFormat) {
    // 1280 × 1024 is 1,310,720 pixels, and one percent of that truncates to 13107, the count the
    // status shows.
    OvSimSetSaturatedShare(10000);  // 1 %: 13107 of 1280 x 1024 pixels
    Open(L"\"" + WriteProfile(L"ov-main-saturation.ovp", kZelProfile) + L"\"");
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    // ID_SHOW_SATURATION toggles the count in status pane 4; the second command below empties it
    // again.
    Command(ID_SHOW_SATURATION);
    EXPECT_TRUE(PumpUntil([&] { return window_->StatusText(4) == L" Насыщено: 13107 (1.00%)"; }));
    EXPECT_EQ(AppState::Get().Renderer().Saturation().sensorTop, 0xFFF0);  // the 12-bit default format
    Command(ID_SHOW_SATURATION);
    EXPECT_TRUE(PumpUntil([&] { return window_->StatusText(4).empty(); }));
    OvSimSetSaturatedShare(0);
}

TEST_F(MainWindowTest, ZoomCommandsStepAndStop) {
    // Passed without quotes, the bare path is taken whole by the command-line rule.
    Open(WriteProfile(L"ov-main-zoom.ovp", kZelProfile));
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    EXPECT_EQ(Zoom(), 100);
    // Each zoom-out lowers the zoom by ten points down to 30, where it stops, so the eighth step
    // still reads 30.
    const int down[] = {90, 80, 70, 60, 50, 40, 30, 30};
    for (int expected : down) {
        Command(ID_ZOOM_OUT);
        EXPECT_EQ(Zoom(), expected);
    }
    // Eighty steps are more than enough to reach the top, where the zoom stays at 800.
    for (int i = 0; i < 80; ++i) Command(ID_ZOOM_IN);
    EXPECT_EQ(Zoom(), 800);
    Command(ID_ZOOM_FIT);
    // After fit Zoom() reports -75 rather than a percentage, and status pane 1 names the fit
    // instead of a number.
    EXPECT_EQ(Zoom(), -75);
    EXPECT_EQ(window_->StatusText(1), L"(Масштаб \"Полностью\")");
    // From fit a zoom-in goes to 100, and a zoom-out below does the same.
    Command(ID_ZOOM_IN);
    EXPECT_EQ(Zoom(), 100);
    Command(ID_ZOOM_FIT);
    Command(ID_ZOOM_OUT);
    EXPECT_EQ(Zoom(), 100);
}

TEST_F(MainWindowTest, SaveFrameWritesIntoTheCaptureFolder) {
    Open(WriteProfile(L"ov-main-save.ovp", kZelProfile));
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    double rate = 0;
    ASSERT_TRUE(PumpUntil([&] { return AppState::Get().Renderer().GetFrameRate(&rate); }));
    // The capture folder is set on the session directly, so the saved file lands in a scratch
    // folder the test removes at the end.
    const std::wstring folder = TempFolder() + L"ov-main-capture";
    CreateDirectoryW(folder.c_str(), nullptr);
    AppState::Get().Session().SetCaptureFolder(folder + L"\\");
    // Paused, the last frame is kept, so the file written and the pixels read back through
    // GetPixel below come from the same frame.
    Command(ID_PAUSE_INPUT);
    Command(ID_SAVE_FRAME);
    WIN32_FIND_DATAW found;
    // The program picks the file name, so the test finds the file by pattern in the otherwise
    // empty folder.
    HANDLE search = FindFirstFileW((folder + L"\\*.tif").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    const std::wstring saved = folder + L"\\" + found.cFileName;
    FindClose(search);
    // The saved path is shown in status pane 0 at once and reaches the log pane only after
    // pumping.
    EXPECT_EQ(window_->StatusText(0), L"Кадр сохранён: " + saved);
    EXPECT_TRUE(PumpUntil([&] { return Logged(L"Кадр сохранён: " + saved); }));
    // 12-bit data of the 1280 x 1024 camera: a grey TIFF with its 110-byte header.
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    ASSERT_TRUE(GetFileAttributesExW(saved.c_str(), GetFileExInfoStandard, &attributes));
    // 110 + 1280 × 1024 × 2 = 2,621,550 bytes: two bytes per sample and nothing after the pixel
    // data.
    EXPECT_EQ(attributes.nFileSizeLow, 110u + 1280u * 1024u * 2u);
    // The samples read back are the frame's (pixel readout gives the raw 12-bit values).
    HANDLE file = CreateFileW(saved.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<uint16_t> samples(1280 * 1024);
    DWORD read = 0;
    // Skipping the 110-byte header leaves the samples, row by row.
    SetFilePointer(file, 110, nullptr, FILE_BEGIN);
    ReadFile(file, samples.data(), DWORD(samples.size() * 2), &read, nullptr);
    CloseHandle(file);
    ASSERT_EQ(read, samples.size() * 2);
    for (int32_t point = 0; point < 20; ++point) {
        // The multipliers spread twenty points over the frame; point 19, for instance, is 19 × 61
        // = 1159 across and 19 × 47 = 893 down.
        const int32_t x = point * 61 % 1280, y = point * 47 % 1024;
        uint32_t values[3] = {}, count = 0;
        ASSERT_TRUE(AppState::Get().Renderer().GetPixel(x, y, values, &count));
        // Samples are stored row-major, so (x, y) is at index y × 1280 + x.
        EXPECT_EQ(samples[size_t(y) * 1280 + x], values[0]) << x << "," << y;
    }
    // The file and folder are removed so a later run finds exactly one TIFF there.
    DeleteFileW(saved.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(MainWindowTest, MissingProfileShowsBothBoxes) {
    const std::wstring path = TempFolder() + L"ov-no-such-profile.ovp";
    // Deleting first makes sure the profile is missing, whatever an earlier run left.
    DeleteFileW(path.c_str());
    Open(path);
    // Two boxes come up in turn, the read error first and then the missing TYPE_ID, so the test
    // waits for both.
    ASSERT_TRUE(PumpUntil([&] { return MessageBoxCatcher::Boxes().size() >= 2; }));
    const auto boxes = MessageBoxCatcher::Boxes();
    EXPECT_EQ(boxes[0].caption, L"Ошибка чтения файла");
    EXPECT_FALSE(boxes[0].text.empty());
    EXPECT_EQ(boxes[1].caption, L"Ошибка чтения файла " + path);
    EXPECT_EQ(boxes[1].text, L"Нет данных о типе системы.\n Секция: SYSTEM\nПеременная: TYPE_ID");
    EXPECT_FALSE(window_->IsSystemOpen());
    EXPECT_EQ(Title(window_->Handle()), L"OvWinShell");
}

TEST_F(MainWindowTest, CameraThatFailsToInitialiseIsExplainedInABox) {
    const std::wstring path = WriteProfile(L"ov-main-init-fails.ovp", "[SYSTEM]\r\nTYPE_ID=1\r\nNAME=x\r\n");
    // Makes the simulated OvLib3SystemInit call fail, so the profile reads well but the camera
    // cannot be opened.
    OvSimFailCall("OvLib3SystemInit", 1, 0);
    Open(path);
    ASSERT_TRUE(PumpUntil([&] { return !MessageBoxCatcher::Boxes().empty(); }));
    const auto boxes = MessageBoxCatcher::Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Ошибка чтения файла " + path);
    // rfind at position 0 checks that the box text starts with this heading; the failing call's
    // name follows somewhere after it.
    EXPECT_EQ(boxes[0].text.rfind(L"Не удалось открыть камеру.\n\n*** Error ***\n", 0), 0u);
    EXPECT_NE(boxes[0].text.find(L"OvLib3SystemInit"), std::wstring::npos);
    EXPECT_FALSE(window_->IsSystemOpen());
    EXPECT_EQ(Title(window_->Handle()), L"OvWinShell");
}

TEST_F(MainWindowTest, ProfileWithoutSeriesTurnsSeriesOn) {
    // The series' frames go to a scratch folder, not the documents folder.
    const std::wstring folder = TempFolder() + L"ov-main-series";
    CreateDirectoryW(folder.c_str(), nullptr);
    // The scratch folder goes into the profile's PREFERENCES section as CAPTURE_FOLDER, with a
    // trailing backslash.
    const std::string folderEntry =
        "[PREFERENCES]\r\nCAPTURE_FOLDER=" + std::string(folder.begin(), folder.end()) + "\\\r\n";
    Open(WriteProfile(L"ov-main-series.ovp", "[SYSTEM]\r\nTYPE_ID=1\r\nNAME=x\r\n" + folderEntry));
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    // With no [SERIA] section the profile starts a series, unlike the value 0 in kZelProfile.
    EXPECT_TRUE(window_->Series());
    // The series is seen at once: its running count and its folder.
    const std::wstring shown = L", папка \"" + folder + L"\\\"";
    const std::wstring running = L"Серия: сохранено кадров: ";
    // Returns the frame count after the prefix, or -1 unless the status text starts with the
    // prefix and ends with the folder; std::stoi stops at the comma, so "…кадров: 5, папка …"
    // gives 5.
    auto count = [&](const std::wstring& prefix) {
        const std::wstring text = window_->StatusText(0);
        if (text.rfind(prefix, 0) != 0 || text.size() < shown.size() ||
            text.compare(text.size() - shown.size(), shown.size(), shown) != 0)
            return -1;
        return std::stoi(text.substr(prefix.size()));
    };
    EXPECT_GE(count(running), 0) << window_->StatusText(0);
    // Waiting for three saved frames shows the series keeps writing while frames arrive.
    ASSERT_TRUE(PumpUntil([&] { return count(running) >= 3; }));
    // ID_SAVE_SERIES while a series runs stops it, and the status switches to the stopped text
    // with the final count.
    Command(ID_SAVE_SERIES);
    const std::wstring stopped = L"Серия остановлена: сохранено кадров: ";
    EXPECT_GE(count(stopped), 3);
    // The stopped text is also written to the log pane, after pumping.
    EXPECT_TRUE(PumpUntil([&] { return Logged(window_->StatusText(0)); }));
    Command(ID_CAMERA_CLOSE);
    // Closing the camera ends the series state as well.
    EXPECT_FALSE(window_->Series());
    EXPECT_TRUE(guitest::RemoveFolder(folder));
}

// No label, box, button or list item is cut in the main window of any
// camera type, with its statistics (and for VEXT its recording panel) shown.
TEST_F(MainWindowTest, NoControlCutsItsText) {
    // Each camera type gets its own window, built and destroyed inside the loop, so TearDown finds
    // none left.
    for (const char* type : {"1", "2", "3"}) {
        Open(WriteProfile(L"ov-main-fit.ovp",
                          std::string("[SYSTEM]\r\nTYPE_ID=") + type + "\r\nNAME=x\r\n" + "[SERIA]\r\nValue=0\r\n"));
        ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
        Command(ID_SHOW_STATISTICS);
        Pump();
        // Every clipped text is reported on its own, tagged with the camera type.
        for (const std::wstring& clipped : guitest::ClippedTexts(window_->Handle()))
            ADD_FAILURE() << "type " << type << ": " << clipped;
        // The values' edits and lists of all holders start in one column.
        std::set<LONG> columns;
        // Only the left edge of each edit or list is collected; a single distinct value means they
        // all stand in one column.
        for (const auto& holder : window_->OptionsPane()->Holders())
            for (int id : {AppGui::Options::kIdEdit, AppGui::Options::kIdList})
                if (HWND control = holder->Control(id)) columns.insert(guitest::RectInParent(control).left);
        EXPECT_EQ(columns.size(), 1u) << "type " << type;
        // Turned off again before closing, so the next camera type and later tests start without
        // statistics.
        Command(ID_SHOW_STATISTICS);  // the choice is kept in the preferences
        DestroyWindow(window_->Handle());
        window_.reset();
    }
}

// A typed value the camera cannot take is set to what it can, and said so.
TEST_F(MainWindowTest, AValueOtherThanTheOneTypedIsTold) {
    Open(WriteProfile(L"ov-main-typed.ovp", kZelProfile));
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    AppGui::Options::option_holder* exposure = nullptr;
    for (const auto& holder : window_->OptionsPane()->Holders())
        if (holder->OptionId() == 0x400002) exposure = holder.get();
    ASSERT_NE(exposure, nullptr);
    HWND edit = exposure->Control(AppGui::Options::kIdEdit);
    const struct {
        const wchar_t* typed;
        const wchar_t* told;  // null: nothing is said
    } cases[] = {
        {L"50000000", L"Введено \"50000000\": допустимо от 10 до 2000000, установлено 2000000."},
        {L"20o0", L"Введено \"20o0\": допустимо от 10 до 2000000, установлено 20."},
        {L"-5", L"Введено \"-5\": допустимо от 10 до 2000000, установлено 10."},
        {L" 1500 ", nullptr},
    };
    for (const auto& c : cases) {
        // Pane 0 is emptied first, so a case that says nothing shows an empty text rather than the
        // previous message.
        SendMessageW(window_->StatusBar(), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
        SetWindowTextW(edit, c.typed);
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        // The typed length is streamed on failure to tell apart cases that differ only in
        // surrounding spaces.
        EXPECT_EQ(window_->StatusText(0), c.told ? c.told : L"") << std::wstring(c.typed).size();
    }
}

TEST_F(MainWindowTest, StatusRefreshesWithinASecondAreDropped) {
    // Without a command line no camera is opened, so the first status tick finds no frame.
    Open(L"");
    Render::PrivateRenderer& renderer = AppState::Get().Renderer();
    EXPECT_FALSE(window_->IsSystemOpen());
    SendMessageW(window_->Handle(), UWM_STATUS_TICK, 0, 0);  // first refresh: no frame, texts empty
    EXPECT_TRUE(window_->StatusText(3).empty());
    // A camera delivers frames now, but the next refresh comes too early.
    const std::wstring path = WriteProfile(L"ov-main-status.ovp", kZelProfile);
    // The first window is dropped and a new one opened with a profile, so frames exist for the
    // ticks that follow.
    window_.reset();
    Open(path);
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    double rate = 0;
    ASSERT_TRUE(PumpUntil([&] { return renderer.GetFrameRate(&rate) && rate > 0; }));
    // Paused, the frame is kept, so the tick below has a frame rate to show.
    Command(ID_PAUSE_INPUT);
    Pump();
    SendMessageW(window_->Handle(), UWM_STATUS_TICK, 0, 0);
    const std::wstring first = window_->StatusText(3);
    // A marker written straight into pane 3 survives only if the next tick does not refresh the
    // pane.
    SendMessageW(window_->StatusBar(), SB_SETTEXTW, 3, reinterpret_cast<LPARAM>(L"marker"));
    SendMessageW(window_->Handle(), UWM_STATUS_TICK, 0, 0);
    EXPECT_EQ(window_->StatusText(3), L"marker");  // dropped: less than a second since the last one
    EXPECT_FALSE(first.empty());
}

}  // namespace

namespace {

// Restored from maximised, the window takes two thirds of the work area,
// centred, with its panes in it.
TEST_F(MainWindowTest, RestoreFromMaximisedGivesASensibleWindow) {
    Open(L"\"" + WriteProfile(L"ov-main-restore.ovp", kZelProfile) + L"\"");
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    ShowWindow(window_->Handle(), SW_MAXIMIZE);
    Pump();
    ShowWindow(window_->Handle(), SW_RESTORE);
    Pump();
    RECT work{}, window{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(window_->Handle(), &window);
    // Two thirds of the work area within two pixels: a 1920-pixel-wide work area gives a
    // 1280-pixel window.
    EXPECT_NEAR(window.right - window.left, (work.right - work.left) * 2 / 3, 2);
    EXPECT_NEAR(window.bottom - window.top, (work.bottom - work.top) * 2 / 3, 2);
    // Centred means the margins left and right of the window are equal.
    EXPECT_NEAR(window.left - work.left, work.right - window.right, 2);

    // Shrunk and grown again, with the log shown or collapsed, the panes keep
    // their shares: the picture at least half the client height.
    HWND frame = window_->FrameZoom()->Handle();
    // Runs once with the log hidden and once after UWM_SHOW_OUTPUT has shown it.
    for (bool logShown : {false, true}) {
        if (logShown) SendMessageW(window_->Handle(), UWM_SHOW_OUTPUT, 0, 0);
        const int before = guitest::WindowSize(frame).cy;
        // The second size is read when the list is built, before the shrink, so it restores the
        // window's size.
        for (SIZE size : {SIZE{640, 480}, guitest::WindowSize(window_->Handle())}) {
            SetWindowPos(window_->Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
            Pump();
            RECT client{};
            GetClientRect(window_->Handle(), &client);
            // Frame height × 2 ≥ client height keeps the picture at least half the client area at
            // every size.
            EXPECT_GE(guitest::WindowSize(frame).cy * 2, client.bottom) << size.cx << " log " << logShown;
        }
        // After shrinking and growing back, the frame returns to its earlier height within two
        // pixels.
        EXPECT_NEAR(guitest::WindowSize(frame).cy, before, 2) << "log " << logShown;
    }
}

// The wheel scrolls the picture; Ctrl + wheel zooms about the point under the cursor.
TEST_F(MainWindowTest, WheelScrollsAndCtrlWheelZoomsAboutTheCursor) {
    Open(L"\"" + WriteProfile(L"ov-main-wheel.ovp", kZelProfile) + L"\"");
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen() && window_->FrameZoom(); }));
    HWND host = window_->FrameZoom()->Handle();
    HWND picture = GetDlgItem(host, AppGui::kScrolledChildId);
    RECT area{};
    GetWindowRect(host, &area);
    // WM_MOUSEWHEEL carries screen coordinates, so the point comes from the window rectangle, at
    // the middle across and a third down.
    const POINT point{(area.left + area.right) / 2, (area.top + area.bottom) / 3};
    const LPARAM at = MAKELPARAM(point.x, point.y);
    const int top = GetScrollPos(host, SB_VERT);
    // A negative delta scrolls down, so the vertical scroll position grows.
    SendMessageW(picture, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), at);
    EXPECT_GT(GetScrollPos(host, SB_VERT), top);

    // Where the point lies in the picture, as a share of its size.
    auto share = [&] {
        POINT inPicture = point;
        ScreenToClient(picture, &inPicture);
        RECT size{};
        GetClientRect(picture, &size);
        return std::make_pair(double(inPicture.x) / size.right, double(inPicture.y) / size.bottom);
    };
    const auto before = share();
    // With MK_CONTROL a positive delta zooms in; the point under the cursor must keep its fraction
    // within 0.01.
    SendMessageW(picture, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), at);
    EXPECT_GT(Zoom(), 100);
    // Status pane 1 shows the same caption ZoomCaption gives for the new zoom.
    EXPECT_EQ(window_->StatusText(1), AppGui::ZoomCaption(Zoom()));
    EXPECT_NEAR(share().first, before.first, 0.01);
    EXPECT_NEAR(share().second, before.second, 0.01);
}

// Open asks for the profile before it closes anything: cancelled, the camera
// runs on with its settings.
TEST_F(MainWindowTest, CancelledOpenKeepsTheRunningCamera) {
    Open(L"\"" + WriteProfile(L"ov-main-cancel.ovp", kZelProfile) + L"\"");
    ASSERT_TRUE(PumpUntil([&] { return window_->IsSystemOpen(); }));
    // The system pointer is kept to show below that the same system, not a reopened one, is still
    // in use.
    auto* const system = AppState::Get().Session().OpenSystem();
    // The driver cancels the file dialog when it appears, for as long as it lives.
    guitest::DialogDriver dialogs;  // cancels the file dialog
    Command(ID_CAMERA_OPEN);
    EXPECT_TRUE(window_->IsSystemOpen());
    EXPECT_EQ(AppState::Get().Session().OpenSystem(), system);
}

}  // namespace
