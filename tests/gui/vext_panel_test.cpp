// The VEXT recording panel in the main window with the simulated camera:
// setup, recording, playback, stepping and speed, the question before a film
// is lost, TIFF and AVI export of a fragment (the films are read back by
// check_panel_films.sh with ffprobe and ffmpeg), Stop during an export, and
// background frames.
#include "VextPanelFixture.h"

namespace {

using namespace vextpanel;

TEST_F(VextPanelTest, SetupRecordsAFilmAndPlaysItBack) {
    EXPECT_EQ(panel_->CurrentMode(), VextCommandBar::ModeSetup);
    double rate = 0;
    EXPECT_TRUE(PumpUntil([&] { return AppState::Get().Renderer().GetFrameRate(&rate) && rate > 0; }));
    EXPECT_EQ(Text(IDC_VEXT_STATUS).rfind(L" Доступно для записи: ", 0), 0u) << Text(IDC_VEXT_STATUS);
    EXPECT_FALSE(ButtonEnabled(ID_VEXT_PLAY));

    // Recording in real time: the status line follows the recorded range.
    OvSimSetFastMode(0);
    Command(ID_VEXT_RECORD);
    EXPECT_EQ(window_->StatusText(0), L"Съемка");
    std::vector<std::wstring> lines;
    ASSERT_TRUE(PumpUntil([&] {
        const std::wstring line = Text(IDC_VEXT_STATUS);
        if (lines.empty() || lines.back() != line) lines.push_back(line);
        return panel_->CurrentMode() == VextCommandBar::ModePlayback;
    }));
    int32_t first = -1, last = -1;
    ASSERT_TRUE(Option(0x400020)->AsScalar()->GetRange(0, &first, &last));
    ASSERT_GT(last, first);
    int previousMax = -1, states = 0;
    for (const std::wstring& line : lines) {
        int min = -1, max = -1;
        if (swscanf(line.c_str(), L"Состояние ввода: Min %d, Max %d", &min, &max) != 2) continue;
        ++states;
        EXPECT_EQ(min, first);
        EXPECT_GE(max, previousMax);
        EXPECT_LE(max, last);
        previousMax = max;
    }
    EXPECT_GT(states, 0);

    EXPECT_EQ(Slider(IDC_VEXT_FRAME_SLIDER, TBM_GETRANGEMIN), first);
    EXPECT_EQ(Slider(IDC_VEXT_FRAME_SLIDER, TBM_GETRANGEMAX), last);
    EXPECT_EQ(Slider(IDC_VEXT_FRAME_SLIDER, TBM_GETPOS), first);
    EXPECT_EQ(Text(IDC_VEXT_FIRST), std::to_wstring(first));
    EXPECT_EQ(Text(IDC_VEXT_LAST), std::to_wstring(last));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel_->Handle(), IDC_VEXT_STATUS)));
    ExpectPlaybackControls();
    EXPECT_TRUE(answers_.boxes.empty());
}

TEST_F(VextPanelTest, SteppingWrapsAndTheSpeedKeepsTheDirection) {
    Record();
    const int32_t last = Last();
    struct Case {
        UINT command;
        int32_t shown;
    };
    // From the first frame: back wraps to the last, forward wraps to the first.
    for (const Case& c : {Case{ID_VEXT_STEP_BACK, last}, Case{ID_VEXT_STEP, 0}, Case{ID_VEXT_STEP, 1}}) {
        Command(c.command);
        EXPECT_EQ(Text(IDC_VEXT_FRAME_NUMBER), std::to_wstring(c.shown));
        EXPECT_EQ(Slider(IDC_VEXT_FRAME_SLIDER, TBM_GETPOS), c.shown);
        EXPECT_EQ(AppState::Get().Renderer().FrameIndex(), c.shown);
    }
    // The frame slider on the keyboard (End, Home, an arrow) shows the frame it stops at.
    HWND frames = GetDlgItem(panel_->Handle(), IDC_VEXT_FRAME_SLIDER);
    for (const auto& [code, at] : {std::pair{SB_BOTTOM, last}, {SB_TOP, 0}, {SB_LINEDOWN, 1}}) {
        SendMessageW(frames, TBM_SETPOS, TRUE, at);
        SendMessageW(panel_->Handle(), WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(frames));
        EXPECT_EQ(Text(IDC_VEXT_FRAME_NUMBER), std::to_wstring(at)) << code;
        EXPECT_EQ(AppState::Get().Renderer().FrameIndex(), at) << code;
    }
    Render::PrivateRenderer& renderer = AppState::Get().Renderer();
    Command(ID_VEXT_PLAY_BACK);
    Scroll(IDC_VEXT_SPEED, 5);
    EXPECT_EQ(renderer.GetPlaybackSpeed(), -4.0);
    Scroll(IDC_VEXT_SPEED, 1);
    EXPECT_EQ(renderer.GetPlaybackSpeed(), -0.25);
    // End on the keyboard: the slider shows x4, and x4 it plays.
    SendMessageW(GetDlgItem(panel_->Handle(), IDC_VEXT_SPEED), TBM_SETPOS, TRUE, 5);
    SendMessageW(panel_->Handle(), WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(panel_->Handle(), IDC_VEXT_SPEED)));
    EXPECT_EQ(renderer.GetPlaybackSpeed(), -4.0);
    Scroll(IDC_VEXT_SPEED, 1);
    Command(ID_VEXT_PLAY);
    EXPECT_EQ(renderer.GetPlaybackSpeed(), 0.25);
    EXPECT_FALSE(panel_->Paused());
    Command(ID_VEXT_STOP);
    EXPECT_TRUE(panel_->Paused());
}

// The display controls show what is in force, whatever an earlier panel
// left, and a change redraws a still picture at once, live or played back.
TEST_F(VextPanelTest, DisplayControlsAreInForceAndRedrawAStillPicture) {
    Render::ImageProcessor& processor = Render::ImageProcessor::Instance();
    processor.SetLevels(300, 26000);
    processor.SetGainShift(2);
    OpenWindow(profile_);
    uint16_t black = 0, white = 0;
    processor.GetLevels(&black, &white);
    EXPECT_EQ(black, Slider(IDC_VEXT_BLACK, TBM_GETPOS));
    EXPECT_EQ(white, Slider(IDC_VEXT_WHITE, TBM_GETPOS));
    EXPECT_EQ(processor.GainShift(), 0u);

    auto pause = [&](bool live) {
        if (live) {
            ASSERT_TRUE(PumpUntil([&] { return AppState::Get().Renderer().FrameIndex() >= 0 && !Picture().empty(); }));
            SendMessageW(window_->Handle(), WM_COMMAND, ID_PAUSE_INPUT, 0);
        } else {
            Record();  // stands at the first frame
        }
        Pump();
    };
    for (bool live : {true, false}) {
        pause(live);
        const std::vector<COLORREF> before = Picture();
        Scroll(IDC_VEXT_WHITE, 2000);
        const std::vector<COLORREF> clipped = Picture();
        EXPECT_NE(clipped, before) << "live " << live;
        Scroll(IDC_VEXT_WHITE, 0xFFFF);
        EXPECT_EQ(Picture(), before) << "live " << live;
        if (live) SendMessageW(window_->Handle(), WM_COMMAND, ID_PAUSE_INPUT, 0);
    }
}

TEST_F(VextPanelTest, LeavingPlaybackAsksFirstAndNoKeepsTheFilm) {
    Record();
    for (UINT command : {ID_VEXT_SETUP, ID_VEXT_RECORD}) {
        answers_.Then(IDNO);
        Command(command);
        EXPECT_EQ(panel_->CurrentMode(), VextCommandBar::ModePlayback) << command;
        EXPECT_EQ(window_->StatusText(0), L"Просмотр");
    }
    ASSERT_EQ(answers_.boxes.size(), 2u);
    EXPECT_EQ(answers_.boxes[0].caption, L"Подтверждение операции");
    EXPECT_EQ(answers_.boxes[0].text, L"Текущая видеозапись будет потеряна. Прдолжить?");
    answers_.Then(IDYES);
    Command(ID_VEXT_SETUP);
    EXPECT_EQ(panel_->CurrentMode(), VextCommandBar::ModeSetup);
    EXPECT_EQ(window_->StatusText(0), L"Настройка");
    EXPECT_EQ(Text(IDC_VEXT_FIRST), L"");
    EXPECT_FALSE(ButtonEnabled(ID_VEXT_SAVE));
}

TEST_F(VextPanelTest, TiffExportWritesTheFragmentAndReturnsToPlayback) {
    Record();
    const std::wstring folder = FilmFolder(L"tiff");
    AppState::Get().Session().SetCaptureFolder(folder);  // without a trailing backslash
    ChooseFormat(AppGui::VextPanel::FormatTif);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel_->Handle(), IDC_VEXT_FILE)));
    SetText(IDC_VEXT_FIRST, L"2");
    SetText(IDC_VEXT_LAST, L"4");
    Command(ID_VEXT_SAVE);
    EXPECT_EQ(window_->StatusText(0), L"Сохранение");
    EXPECT_FALSE(ButtonEnabled(ID_VEXT_SAVE));
    ASSERT_TRUE(PumpUntil([&] { return panel_->CurrentMode() == VextCommandBar::ModePlayback; }));
    EXPECT_EQ(TiffIndexes(folder), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(SendMessageW(GetDlgItem(panel_->Handle(), IDC_VEXT_SAVING_PROGRESS), PBM_GETPOS, 0, 0), 4);
    EXPECT_EQ(Text(IDC_VEXT_STATUS), L"Сохранено 3 из 3 кадров в " + folder);
    // The number shows the slider's frame again, not the export's last.
    EXPECT_EQ(Text(IDC_VEXT_FRAME_NUMBER), std::to_wstring(Slider(IDC_VEXT_FRAME_SLIDER, TBM_GETPOS)));
    ExpectPlaybackControls();

    // A folder that does not exist: one box, no file, back to playback.
    AppState::Get().Session().SetCaptureFolder(folder + L"\\missing");
    Save();
    ASSERT_EQ(answers_.boxes.size(), 1u);
    EXPECT_EQ(answers_.boxes[0].text.find(L"Сохранение прервано: "), 0u);
    EXPECT_NE(answers_.boxes[0].text.find(L"Сохранено 0 из 3 кадров"), std::wstring::npos);
    ExpectPlaybackControls();
}

TEST_F(VextPanelTest, StopEndsAnExportOfEitherFormat) {
    Record();
    AppState::Get().Session().SetCaptureFolder(FilmFolder(L"stopped"));
    SetText(IDC_VEXT_FILE, AppState::Get().Session().CaptureFolder() + L"\\stopped.avi");
    for (int format : {AppGui::VextPanel::FormatTif, AppGui::VextPanel::FormatAvi}) {
        SCOPED_TRACE(format);
        ChooseFormat(format);
        SetText(IDC_VEXT_FIRST, L"0");
        SetText(IDC_VEXT_LAST, std::to_wstring(Last()));
        Command(ID_VEXT_SAVE);
        ASSERT_EQ(panel_->CurrentMode(), VextCommandBar::ModeSaving);
        Command(ID_VEXT_STOP);
        ASSERT_TRUE(PumpUntil([&] { return panel_->CurrentMode() == VextCommandBar::ModePlayback; }));
        ExpectPlaybackControls();
    }
    answers_.Then(IDYES);  // the film of the first stop is replaced
    Save();
    EXPECT_EQ(answers_.boxes.size(), 1u);
}

// A fragment past the film is refused; a bare file name lies in the capture
// folder with its settings beside it; what the film is made of holds still
// while it is written.
TEST_F(VextPanelTest, ExportChecksItsFragmentAndTargetAndHoldsItsControls) {
    Record();
    const std::wstring folder = FilmFolder(L"bare");
    AppState::Get().Session().SetCaptureFolder(folder);
    SetText(IDC_VEXT_FILE, L"bare.avi");
    SetText(IDC_VEXT_FIRST, L"0");
    SetText(IDC_VEXT_LAST, std::to_wstring(Last() + 5));
    Command(ID_VEXT_SAVE);
    ASSERT_EQ(answers_.boxes.size(), 1u);
    EXPECT_NE(answers_.boxes[0].text.find(L"выходит за пределы записи"), std::wstring::npos);
    EXPECT_EQ(panel_->CurrentMode(), VextCommandBar::ModePlayback);

    SetText(IDC_VEXT_LAST, L"3");
    Command(ID_VEXT_SAVE);
    ASSERT_EQ(panel_->CurrentMode(), VextCommandBar::ModeSaving);
    for (int id : {IDC_VEXT_FORMAT, IDC_VEXT_FILE, IDC_VEXT_LAST, IDC_VEXT_BLACK, IDC_VEXT_GAMMA_ON})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel_->Handle(), id))) << id;
    ASSERT_TRUE(PumpUntil([&] { return panel_->CurrentMode() == VextCommandBar::ModePlayback; }));
    EXPECT_TRUE(guitest::FileExists(folder + L"\\bare.avi"));
    EXPECT_TRUE(guitest::FileExists(folder + L"\\bare.avi.info"));
    for (int id : {IDC_VEXT_FORMAT, IDC_VEXT_FILE, IDC_VEXT_LAST, IDC_VEXT_BLACK, IDC_VEXT_GAMMA_ON})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel_->Handle(), id))) << id;
    EXPECT_EQ(answers_.boxes.size(), 1u);
}

// Closing the camera (Close, New, Open, or the window) while a film is
// exported stops the export before the camera is released: no crash, no file
// written afterwards, and the next camera opens as usual.
TEST_F(VextPanelTest, ClosingTheCameraDuringAnExportStopsTheExportFirst) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring profile = std::wstring(temp) + L"ov-vext-panel.ovp";
    const std::wstring folder = FilmFolder(L"closed");
    for (int format : {AppGui::VextPanel::FormatTif, AppGui::VextPanel::FormatAvi}) {
        for (UINT action : {UINT(ID_CAMERA_CLOSE), UINT(ID_CAMERA_NEW), UINT(ID_CAMERA_OPEN), UINT(WM_CLOSE)}) {
            SCOPED_TRACE(std::to_string(format) + " " + std::to_string(action));
            if (!window_ || !window_->Handle() || !Panel()) OpenWindow(profile);
            Record();
            AppState::Get().Session().SetCaptureFolder(folder);
            ChooseFormat(format);
            const std::wstring film = L"closed-" + std::to_wstring(action) + L".avi";
            SetText(IDC_VEXT_FILE, folder + L"\\" + film);
            SetText(IDC_VEXT_FIRST, L"0");
            SetText(IDC_VEXT_LAST, std::to_wstring(Last()));
            answers_.boxes.clear();
            Command(ID_VEXT_SAVE);
            ASSERT_EQ(panel_->CurrentMode(), VextCommandBar::ModeSaving);
            // New closes the camera first, then its dialog is cancelled. Open
            // asks for the profile first: cancelled, the camera and its export
            // run on, and Close ends them.
            guitest::DialogDriver dialogs;
            std::wstring toldInPanel;
            if (action == WM_CLOSE) {
                SendMessageW(window_->Handle(), WM_CLOSE, 0, 0);
            } else if (action == ID_CAMERA_OPEN) {
                SendMessageW(window_->Handle(), WM_COMMAND, action, 0);
                EXPECT_NE(AppState::Get().Session().OpenSystem(), nullptr);
                toldInPanel = Text(IDC_VEXT_STATUS);  // when the export ended meanwhile
                SendMessageW(window_->Handle(), WM_COMMAND, ID_CAMERA_CLOSE, 0);
            } else {
                SendMessageW(window_->Handle(), WM_COMMAND, action, 0);
            }
            EXPECT_EQ(AppState::Get().Session().OpenSystem(), nullptr);
            EXPECT_EQ(AppState::Get().Session().OpenTransfer(), nullptr);
            if (action != WM_CLOSE) {
                EXPECT_EQ(window_->StatusText(0), L"");  // no "Сохранение" left
            }
            // The user is told how many frames the film kept; the reader checks the count.
            const std::wstring told = answers_.boxes.empty() ? toldInPanel : answers_.boxes[0].text;
            ASSERT_EQ(told.find(L"Сохранено "), 0u);
            if (format == AppGui::VextPanel::FormatAvi && std::stoi(told.substr(10)) > 0)
                ListFilmForReaders(L"closed/" + film, uint32_t(std::stoi(told.substr(10))));
            const size_t written = TiffIndexes(folder).size();
            ovtest::PumpFor(300);
            EXPECT_EQ(TiffIndexes(folder).size(), written);  // the writer had stopped
            if (window_->Handle()) {
                EXPECT_NE(window_->StatusText(0), L"Сохранение");
            }
            panel_ = nullptr;
        }
    }
}

// The film, its settings companion and a frame's expected pixels for
// check_panel_films.sh.
TEST_F(VextPanelTest, AviExportWritesTheFragmentAndItsSettings) {
    Record();
    Render::ImageProcessor::Instance().SetLevels(2000, 50000);
    const std::wstring folder = FilmFolder(L"avi");
    const std::wstring target = folder + L"\\test.old.avi";
    {
        HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "an older film", 13, &written, nullptr);
        CloseHandle(file);
    }
    SetText(IDC_VEXT_FIRST, L"3");
    SetText(IDC_VEXT_LAST, L"9");
    SetText(IDC_VEXT_FILE, target);

    answers_.Then(IDNO);
    Command(ID_VEXT_SAVE);
    EXPECT_EQ(panel_->CurrentMode(), VextCommandBar::ModePlayback);
    EXPECT_EQ(guitest::ReadBytes(target), "an older film");

    for (int round = 0; round < 2; ++round) {
        SetText(IDC_VEXT_FILE, target);
        answers_.Then(IDYES);
        Save();
        EXPECT_EQ(Text(IDC_VEXT_FILE), folder + L"\\test.avi");
        ExpectPlaybackControls();
    }
    ASSERT_EQ(answers_.boxes.size(), 3u);
    EXPECT_EQ(answers_.boxes[1].caption, L"Выбор файла");
    EXPECT_EQ(answers_.boxes[1].text, L"Файл существует. Заменить?");
    EXPECT_EQ(SendMessageW(GetDlgItem(panel_->Handle(), IDC_VEXT_SAVING_PROGRESS), PBM_GETPOS, 0, 0), 9);

    // The chain is taken apart after each film, so the file is closed at once.
    IEnumFilters* filters = nullptr;
    ASSERT_EQ(panel_->Graph().Graph()->EnumFilters(&filters), S_OK);
    IBaseFilter* filter = nullptr;
    EXPECT_NE(filters->Next(1, &filter, nullptr), S_OK);
    filters->Release();
    EXPECT_TRUE(MoveFileW(target.c_str(), (target + L".moved").c_str()));
    EXPECT_TRUE(MoveFileW((target + L".moved").c_str(), target.c_str()));
    EXPECT_EQ(Text(IDC_VEXT_STATUS), L"Сохранено 7 из 7 кадров в " + target);

    // The companion: the option sections a profile gets, and nothing else.
    auto sections = [](const std::wstring& path) {
        std::set<std::wstring> names;
        std::vector<wchar_t> buffer(65536);
        const DWORD length = GetPrivateProfileSectionNamesW(buffer.data(), DWORD(buffer.size()), path.c_str());
        for (const wchar_t* name = buffer.data(); name < buffer.data() + length && *name; name += wcslen(name) + 1)
            names.insert(name);
        return names;
    };
    const std::wstring profile = guitest::ScratchFile(L"ov-vext-panel-options.ovp");
    window_->Client()->FirstPane().Child().Save(profile);
    const std::set<std::wstring> expected = sections(profile);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(sections(target + L".info"), expected);

    // Film frame 1 is recorded frame 4.
    uint32_t width = 0, height = 0;
    {
        std::vector<uint16_t> frame(1024 * 1024);
        ASSERT_EQ(OvSimExpectedVextFrame(0, 4, frame.data(), frame.size()), 0);
        int32_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(
            FindSystemOption(AppState::Get().Session().OpenSystem(), 0x400006)->AsRect()->GetRect(&x, &y, &w, &h));
        width = uint32_t(w);
        height = uint32_t(h);
        std::vector<uint8_t> pixels(size_t(width) * height * 3);
        Render::ImageProcessor::Instance().Render8(0, 0, width, height, pixels.data(), int32_t(width * 3), 24,
                                                   frame.data(), 0);
        std::ofstream("panel_out\\avi\\frame1.bgr", std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    }
    Render::ImageProcessor::Instance().SetLevels(0, 65535);
    std::ofstream("panel_out\\avi\\film.txt") << "7 " << width << " " << height << " 1\n";

    // An empty name is refused.
    SetText(IDC_VEXT_FILE, L"");
    Command(ID_VEXT_SAVE);
    ASSERT_EQ(answers_.boxes.size(), 4u);
    EXPECT_EQ(answers_.boxes[3].caption, L"Сохранение фильма");
    EXPECT_EQ(answers_.boxes[3].text, L"Недопустимое имя файла");
    EXPECT_EQ(panel_->CurrentMode(), VextCommandBar::ModePlayback);

    // A folder that does not exist is named.
    SetText(IDC_VEXT_FILE, folder + L"\\missing\\film.avi");
    Command(ID_VEXT_SAVE);
    ASSERT_EQ(answers_.boxes.size(), 5u);
    EXPECT_EQ(answers_.boxes[4].text, L"Папка " + folder + L"\\missing не существует.");

    // A read-only film is named with the system's reason, and stays.
    const std::wstring locked = folder + L"\\locked.avi";
    std::ofstream(std::string(locked.begin(), locked.end())) << "kept";
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY);
    SetText(IDC_VEXT_FILE, locked);
    answers_.Then(IDYES);
    Command(ID_VEXT_SAVE);
    ASSERT_EQ(answers_.boxes.size(), 7u);
    EXPECT_EQ(answers_.boxes[6].text.find(L"Нельзя записать файл " + locked + L":\n"), 0u);
    EXPECT_EQ(guitest::ReadBytes(locked), "kept");
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    ExpectPlaybackControls();
}

TEST_F(VextPanelTest, BackgroundInSetupOffsetsTheNextFrames) {
    struct Saved {
        uint32_t id;
        int32_t value;
    };
    std::vector<Saved> before;
    for (uint32_t id : {kPretrigger, kFramePosition, kExposure}) {
        int32_t value = 0;
        ASSERT_TRUE(Option(id)->AsScalar()->GetValue(0, &value));
        before.push_back({id, value});
    }
    for (uint32_t id : {kSyncMode, kRecordMode}) {
        int32_t value = 0;
        ASSERT_TRUE(Option(id)->AsEnum()->GetValue(&value));
        before.push_back({id, value});
    }
    Render::PrivateRenderer& renderer = AppState::Get().Renderer();
    // Somewhere below the offset without a background: the dark bars at the top.
    // -1 while the readout has no frame.
    auto darkest = [&] {
        int32_t least = -1;
        for (int32_t x = 0; x < 1024; x += 16) {
            uint32_t values[3] = {}, count = 0;
            if (renderer.GetPixel(x, 8, values, &count) && count == 1)
                least = least < 0 ? int32_t(values[0]) : std::min(least, int32_t(values[0]));
        }
        return least;
    };
    // Seen once is enough: between two frames the readout may have no frame at all.
    bool below = false;
    ASSERT_TRUE(PumpUntil([&] { return below = below || (darkest() >= 0 && darkest() < int32_t(kOffsetShown)); }));

    CheckDlgButton(panel_->Handle(), IDC_VEXT_BACKGROUND, BST_CHECKED);
    Command(IDC_VEXT_BACKGROUND);
    EXPECT_FALSE(panel_->BackgroundInvalid());
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel_->Handle(), IDC_VEXT_LOADING)));
    // The live frames after it: the background taken away, its offset added.
    bool offset = false;
    EXPECT_TRUE(PumpUntil([&] { return offset = offset || darkest() >= int32_t(kOffsetShown); }));
    for (const Saved& saved : before) {
        int32_t value = 0;
        IOvOption* option = Option(saved.id);
        ASSERT_TRUE(option->AsScalar() ? option->AsScalar()->GetValue(0, &value) : option->AsEnum()->GetValue(&value));
        EXPECT_EQ(value, saved.value) << std::hex << saved.id;
    }
    EXPECT_TRUE(answers_.boxes.empty());
}

// Not a check: shows the panel in each mode for scripts/panel-screenshots.sh,
// which sets OV_PANEL_SCREENSHOT_DIR, takes a screenshot when "<mode>.ready"
// appears there and then creates "<mode>.done".
TEST_F(VextPanelTest, ShowForScreenshots) {
    const char* folder = std::getenv("OV_PANEL_SCREENSHOT_DIR");
    if (!folder) GTEST_SKIP() << "only for scripts/panel-screenshots.sh";
    const std::string dir = folder;
    // Recording and saving are held without dispatching messages: the
    // screen keeps the state as it was last painted.
    auto hold = [&](const std::string& mode, bool pump) {
        RedrawWindow(window_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        std::ofstream(dir + "\\" + mode + ".ready") << mode;
        const std::string done = dir + "\\" + mode + ".done";
        for (int i = 0; i < 3000 && GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
            if (pump) Pump();
            Sleep(20);
        }
    };
    // Maximised as the program opens, with the panes laid out again for that size.
    ShowWindow(window_->Handle(), SW_MAXIMIZE);
    Pump();
    AppGui::ClientSplitter& client = *window_->Client();
    client.SetPosition(client.FirstPane().Child().ContentWidth() + GetSystemMetrics(SM_CXVSCROLL) + 4);
    client.UpdateLayout();
    AppGui::FrameAndOutput& inner = client.SecondPane();
    inner.SetPosition(guitest::ClientSize(inner.Handle()).cy - inner.SecondPane().RecordingPanelHeight());
    inner.UpdateLayout();
    PumpUntil([&] { return false; });  // six seconds of live frames
    hold("setup", true);

    OvSimSetFastMode(0);
    // A flash in the film, for the activity trace's screenshot.
    OvSimSetVextEvent(OVSIM_VEXT_EVENT_FLASH, 77);
    Command(ID_VEXT_RECORD);
    PumpUntil([&] {
        const std::wstring status = Text(IDC_VEXT_STATUS);
        return status.compare(0, 15, L"Состояние ввода") == 0;
    });
    hold("recording", false);
    ASSERT_TRUE(PumpUntil([&] { return panel_->CurrentMode() == VextCommandBar::ModePlayback; }));

    for (int i = 0; i < 5; ++i) Command(ID_VEXT_STEP);
    SetText(IDC_VEXT_FILE, L"C:\\films\\film.avi");
    CheckDlgButton(panel_->Handle(), IDC_VEXT_GAMMA_ON, BST_CHECKED);
    Command(IDC_VEXT_GAMMA_ON);
    CheckDlgButton(panel_->Handle(), IDC_VEXT_WB_ON, BST_CHECKED);
    Command(IDC_VEXT_WB_ON);
    CheckRadioButton(panel_->Handle(), IDC_VEXT_WB_AUTO, IDC_VEXT_WB_MANUAL, IDC_VEXT_WB_MANUAL);
    Command(IDC_VEXT_WB_MANUAL);
    hold("playback", true);
    PumpUntil([&] { return panel_->Activity().Strip().Trace().Complete(); });
    hold("trace", true);

    AppState::Get().Session().SetCaptureFolder(FilmFolder(L"screenshot"));
    ChooseFormat(AppGui::VextPanel::FormatTif);
    SetText(IDC_VEXT_FIRST, L"0");
    SetText(IDC_VEXT_LAST, std::to_wstring(Last()));
    Command(ID_VEXT_SAVE);
    for (int i = 0; i < 10; ++i) {
        Sleep(30);
        Pump();
    }
    hold("saving", false);
    Command(ID_VEXT_STOP);
    PumpUntil([&] { return panel_->CurrentMode() == VextCommandBar::ModePlayback; });
}

}  // namespace
