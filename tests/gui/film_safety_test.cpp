// A film is never lost or cut in silence: a full disk during an export, a
// format switched while one runs, and every library call of the film path
// failing in turn. The films left are read by check_panel_films.sh.
#include "DShow/AviFileCheck.h"
#include "VextPanelFixture.h"

namespace {

using namespace vextpanel;

class FilmSafetyTest : public VextPanelTest {
protected:
    // Exports first..last in the format into target (the AVI file, or the TIFF folder).
    void Export(int format, const std::wstring& target, int32_t first, int32_t last) {
        ChooseFormat(format);
        if (format == AppGui::VextPanel::FormatAvi)
            SetText(IDC_VEXT_FILE, target);
        else
            AppState::Get().Session().SetCaptureFolder(target);
        SetText(IDC_VEXT_FIRST, std::to_wstring(first));
        SetText(IDC_VEXT_LAST, std::to_wstring(last));
        Save();
    }
    // N of "Сохранено N из M кадров" in text, or -1.
    static int32_t SavedCount(const std::wstring& text) {
        const size_t at = text.find(L"Сохранено ");
        return at == std::wstring::npos ? -1 : std::stoi(text.substr(at + 10));
    }
    // Entries of the event log so far.
    size_t Reports() {
        const std::vector<std::wstring> lines = window_->Client()->SecondPane().SecondPane().LogPane().Lines();
        return std::count(lines.begin(), lines.end(), L"*** Error ***");
    }
};

// An externally triggered recording waits for its trigger and says so;
// stopped before it, the film is empty and the panel goes back to setup.
TEST_F(FilmSafetyTest, ARecordingWaitsForItsTrigger) {
    OvSimSetExternalTriggerRate(1);  // no trigger during the test
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring profile = std::wstring(temp) + L"ov-vext-panel.ovp";
    const std::string name = Option(kSyncMode)->GetName(0);
    WritePrivateProfileStringW((std::wstring(name.begin(), name.end()) + L"_0").c_str(), L"Value", L"5",
                               profile.c_str());
    OpenWindow(profile);
    Command(ID_VEXT_RECORD);
    ovtest::PumpFor(500);
    EXPECT_EQ(panel_->CurrentMode(), VextCommandBar::ModeRecording);
    EXPECT_EQ(window_->StatusText(0), L"Съемка: ожидание запуска");
    Command(ID_VEXT_STOP);
    ASSERT_TRUE(PumpUntil([&] { return panel_->CurrentMode() == VextCommandBar::ModeSetup; }));
    EXPECT_EQ(Text(IDC_VEXT_STATUS), L"Камера не записала ни одного кадра.");
    EXPECT_TRUE(answers_.boxes.empty());
}

TEST_F(FilmSafetyTest, AFullDiskIsToldAndTheNextExportWorks) {
    const std::wstring disk = CurrentFolder() + L"\\small_disk";
    if (!guitest::FileExists(disk + L"\\.small-disk")) GTEST_SKIP() << "no small filesystem on this machine";
    Record();
    const std::wstring kept = FilmFolder(L"diskfull");
    for (int format : {AppGui::VextPanel::FormatAvi, AppGui::VextPanel::FormatTif}) {
        SCOPED_TRACE(format);
        answers_.boxes.clear();
        const std::wstring film = disk + L"\\full.avi";
        Export(format, format == AppGui::VextPanel::FormatAvi ? film : disk, 0, Last());
        ExpectPlaybackControls();
        ASSERT_EQ(answers_.boxes.size(), 1u);
        const std::wstring& text = answers_.boxes[0].text;
        EXPECT_EQ(text.find(L"Сохранение прервано: "), 0u);
        if (format == AppGui::VextPanel::FormatAvi) {
            // Either a readable shorter film, or none, as the box says.
            const std::optional<uint32_t> frames = DShow::AviFrameCount(film);
            EXPECT_EQ(frames.has_value(), guitest::FileExists(film));
            if (frames) {
                EXPECT_EQ(SavedCount(text), int32_t(*frames));
                ASSERT_TRUE(CopyFileW(film.c_str(), (kept + L"\\full.avi").c_str(), FALSE));
                ListFilmForReaders(L"diskfull/full.avi", *frames);
            } else {
                EXPECT_NE(text.find(L"удален"), std::wstring::npos);
            }
            DeleteFileW(film.c_str());
            DeleteFileW((film + L".info").c_str());
        } else {
            EXPECT_GT(SavedCount(text), 0);
            EXPECT_EQ(int32_t(TiffIndexes(disk).size()), SavedCount(text));
            for (int32_t index : TiffIndexes(disk)) EXPECT_LT(index, Last());
            FilmFolder(L"../small_disk");  // empties it
        }
        // The next export works.
        Export(format, format == AppGui::VextPanel::FormatAvi ? kept + L"\\next.avi" : kept, 0, 2);
        EXPECT_EQ(SavedCount(Text(IDC_VEXT_STATUS)), 3);
    }
    ListFilmForReaders(L"diskfull/next.avi", 3);
}

// The format list is held while a film is written: switching it does not
// change what Stop ends, and no late end of the first film cuts the second.
TEST_F(FilmSafetyTest, FormatSwitchedThenStopThenASecondExport) {
    Record();
    const std::wstring folder = FilmFolder(L"switched");
    ChooseFormat(AppGui::VextPanel::FormatAvi);
    SetText(IDC_VEXT_FILE, folder + L"\\first.avi");
    SetText(IDC_VEXT_FIRST, L"0");
    SetText(IDC_VEXT_LAST, std::to_wstring(Last()));
    Command(ID_VEXT_SAVE);
    ASSERT_EQ(panel_->CurrentMode(), VextCommandBar::ModeSaving);
    ASSERT_TRUE(PumpUntil(
        [&] { return SendMessageW(GetDlgItem(panel_->Handle(), IDC_VEXT_SAVING_PROGRESS), PBM_GETPOS, 0, 0) > 3; }));
    ChooseFormat(AppGui::VextPanel::FormatTif);
    Command(ID_VEXT_STOP);
    ASSERT_EQ(panel_->CurrentMode(), VextCommandBar::ModePlayback);
    const int32_t first = SavedCount(Text(IDC_VEXT_STATUS));
    EXPECT_GT(first, 0);
    EXPECT_EQ(DShow::AviFrameCount(folder + L"\\first.avi"), std::optional<uint32_t>(first));
    ListFilmForReaders(L"switched/first.avi", uint32_t(first));

    Export(AppGui::VextPanel::FormatAvi, folder + L"\\second.avi", 0, 9);
    EXPECT_EQ(Text(IDC_VEXT_STATUS), L"Сохранено 10 из 10 кадров в " + folder + L"\\second.avi");
    ListFilmForReaders(L"switched/second.avi", 10);
    EXPECT_TRUE(answers_.boxes.empty());
}

// Each library call of the film path fails once, during a recording, during
// playback and during an export of either format: the viewer neither crashes
// nor hangs, the failure is told once, and the next film is whole.
TEST_F(FilmSafetyTest, EachCallOfTheFilmPathFailingInTurn) {
    const char* const calls[] = {
        "OvLib3InDInterfaceQueryReady", "OvLib3InDInterfaceWait",        "OvLib3InDInterfaceBeginBlock",
        "OvLib3InDInterfaceStartDma",   "OvLib3InDInterfaceQueryDmaEnd", "OvLib3InDInterfaceEndBlock",
        "OvLib3InDInterfaceGetType",    "OvLib3DataHeaderCompare",       "OvLib3CallCInterface_0",
        "OvLib3CallCInterface_1",       "OvLib3OptionSetScalar",         "OvLib3OptionGetScalar",
        "OvLib3OptionGetScalarRange"};
    const std::wstring folder = FilmFolder(L"faults");
    Record();
    int round = 0;
    for (const char* call : calls) {
        for (int phase = 0; phase < 4; ++phase) {  // recording, playback, AVI, TIFF
            SCOPED_TRACE(std::string(call) + " phase " + std::to_string(phase));
            answers_.boxes.clear();
            const size_t logged = Reports();
            OvSimFailCall(call, 5, 0);
            if (phase == 0) {
                Command(ID_VEXT_RECORD);
                ASSERT_TRUE(PumpUntil([&] {
                    return panel_->CurrentMode() == VextCommandBar::ModePlayback ||
                           panel_->CurrentMode() == VextCommandBar::ModeSetup;
                }));
            } else if (phase == 1) {
                for (int step = 0; step < 8; ++step) Command(ID_VEXT_STEP);
            } else {
                const int format = phase == 2 ? AppGui::VextPanel::FormatAvi : AppGui::VextPanel::FormatTif;
                Export(format, phase == 2 ? folder + L"\\f" + std::to_wstring(round) + L".avi" : folder, 0, 7);
            }
            OvSimClearFaults();
            // Told once: one report of the camera layer at most, one box at most.
            EXPECT_LE(Reports(), logged + 1);
            EXPECT_LE(answers_.boxes.size(), 1u);
            if (panel_->CurrentMode() != VextCommandBar::ModePlayback) Record();
            // The next film is whole.
            const std::wstring film = L"f" + std::to_wstring(round) + L"-next.avi";
            Export(AppGui::VextPanel::FormatAvi, folder + L"\\" + film, 0, 4);
            EXPECT_EQ(SavedCount(Text(IDC_VEXT_STATUS)), 5);
            if (round % 13 == 0) ListFilmForReaders(L"faults/" + film, 5);
            ++round;
        }
    }
}

}  // namespace

namespace {

using namespace vextpanel;

// A camera that stops answering (a call failing on every call from some
// moment on) during a recording, playback or either export: told once, and
// the camera closes.
TEST_F(FilmSafetyTest, ACameraThatStopsAnsweringIsToldOnceAndCloses) {
    const char* const calls[] = {"OvLib3InDInterfaceQueryReady", "OvLib3InDInterfaceBeginBlock",
                                 "OvLib3InDInterfaceGetType", "OvLib3CallCInterface_1"};
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring profile = std::wstring(temp) + L"ov-vext-panel.ovp";
    const std::wstring folder = FilmFolder(L"unanswered");
    for (const char* call : calls) {
        for (int phase = 0; phase < 4; ++phase) {  // recording, playback, AVI, TIFF
            SCOPED_TRACE(std::string(call) + " phase " + std::to_string(phase));
            if (phase > 0) Record();
            answers_.boxes.clear();
            const size_t logged = Reports();
            if (phase == 0) Command(ID_VEXT_RECORD);
            if (phase == 1) Command(ID_VEXT_PLAY);
            OvSimFailCall(call, 0, 0);
            if (phase >= 2) {
                ChooseFormat(phase == 2 ? AppGui::VextPanel::FormatAvi : AppGui::VextPanel::FormatTif);
                SetText(IDC_VEXT_FILE, folder + L"\\" + std::to_wstring(phase) + L".avi");
                AppState::Get().Session().SetCaptureFolder(folder);
                SetText(IDC_VEXT_FIRST, L"0");
                SetText(IDC_VEXT_LAST, L"7");
                answers_.Then(IDYES);  // a film of an earlier round is replaced
                Command(ID_VEXT_SAVE);
            }
            ovtest::PumpFor(600);
            // A recording that ends tries its newest frame, and playback its
            // first: two reads, each told once.
            EXPECT_LE(Reports(), logged + (phase == 0 ? 2 : 1));
            SendMessageW(window_->Handle(), WM_COMMAND, ID_CAMERA_CLOSE, 0);
            EXPECT_EQ(AppState::Get().Session().OpenSystem(), nullptr);
            OvSimClearFaults();
            OpenWindow(profile);
        }
    }
}

}  // namespace
