#include "AppGui/VextControlPanel/FilmExporter.h"

#include <commctrl.h>
#include <commdlg.h>

#include "AppGui/AppMessages.h"
#include "AppGui/CameraSession.h"
#include "AppGui/FailureReport.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Framework/WaitCursor.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/Settings/Preferences.h"
#include "AppGui/VextControlPanel/PanelLogic.h"
#include "AppGui/VextControlPanel/Playback.h"
#include "DShow/AviExport.h"
#include "IOvSourceControl.h"
#include "Render/ImageProcessor.h"

namespace AppGui::VextPanel {

namespace {

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

FilmExporter::~FilmExporter() { StopUsingTransfer(); }

void FilmExporter::Init() {
    HWND formats = controls_.Item(IDC_VEXT_FORMAT);
    SendMessageW(formats, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"AVI"));
    SendMessageW(formats, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"TIF"));
    SendMessageW(formats, CB_SETCURSEL, FormatAvi, 0);
    FillCodecList();
    if (IBaseFilter* source = graph_.Held(CLSID_OvSourceFilter)) {
        ComPtr<IOvSourceControl> control;
        if (SUCCEEDED(source->QueryInterface(IID_IOvSourceControl, control.PutVoid()))) {
            control->SetDeliveryState(0);
            control->SetNotifyWindow(controls_.Dialog());
        }
    }
}

Format FilmExporter::SelectedFormat() const {
    return SendMessageW(controls_.Item(IDC_VEXT_FORMAT), CB_GETCURSEL, 0, 0) == FormatTif ? FormatTif : FormatAvi;
}

void FilmExporter::Save() {
    playback_.PauseWorker();
    const int32_t first = controls_.Int(IDC_VEXT_FIRST);
    const int32_t last = controls_.Int(IDC_VEXT_LAST);
    if (!FragmentInFilm(first, last)) return;
    const std::wstring typed = controls_.Text(IDC_VEXT_FILE);
    const std::wstring name = typed.empty() ? typed : FilmPathIn(session_.CaptureFolder(), typed);
    const Format format = SelectedFormat();
    if (format == FormatAvi && !PrepareAviTarget(name)) return;
    EnterSaving();
    HWND progress = controls_.Item(IDC_VEXT_SAVING_PROGRESS);
    SendMessageW(progress, PBM_SETRANGE32, WPARAM(first), LPARAM(last));
    SendMessageW(progress, PBM_SETPOS, 0, 0);
    SendMessageW(progress, PBM_SETSTEP, 1, 0);
    running_ = format;
    if (format == FormatTif)
        StartTiff(first, last);
    else
        StartAvi(name, first, last);
}

// A fragment outside the recorded film would be padded with copies of its
// last frame: it is refused, with the film's range.
bool FilmExporter::FragmentInFilm(int32_t first, int32_t last) {
    const int32_t filmFirst = controls_.SliderMinimum(), filmLast = controls_.SliderMaximum();
    if (first >= filmFirst && last <= filmLast && first <= last) return true;
    const std::wstring text =
        FillIn(LoadText(IDS_VEXT_BAD_FRAGMENT),
               {std::to_wstring(first), std::to_wstring(last), std::to_wstring(filmFirst), std::to_wstring(filmLast)});
    MessageBoxW(controls_.Dialog(), text.c_str(), LoadText(IDS_VEXT_SAVE_CAPTION).c_str(), MB_OK | MB_ICONERROR);
    return false;
}

// The name check and the overwrite question; false when the save goes no further.
bool FilmExporter::PrepareAviTarget(const std::wstring& name) {
    // A folder that does not exist is refused here: a graph whose file
    // cannot be opened fails to start and then hangs when it is released.
    const size_t slash = name.find_last_of(L"\\/");
    const bool folderMissing = slash != std::wstring::npos && slash > 0 && !FileExists(name.substr(0, slash));
    if (name.empty() || folderMissing) {
        MessageBoxW(controls_.Dialog(), LoadText(IDS_VEXT_BAD_FILE_NAME).c_str(),
                    LoadText(IDS_VEXT_SAVE_CAPTION).c_str(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The edit shows the normalised name; this save still uses the name as it was.
    NormaliseFileName();
    if (FileExists(name)) {
        if (MessageBoxW(controls_.Dialog(), LoadText(IDS_VEXT_FILE_EXISTS).c_str(),
                        LoadText(IDS_VEXT_CHOOSE_FILE).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        DeleteFileW(name.c_str());
    }
    return true;
}

void FilmExporter::EnterSaving() {
    controls_.Enable({IDC_VEXT_FRAME_SLIDER}, false);
    // What the film is made of holds still until it is written: the fragment,
    // the target and the display settings the frames are processed with.
    controls_.Freeze({IDC_VEXT_FIRST,      IDC_VEXT_LAST,      IDC_VEXT_SET_FIRST, IDC_VEXT_SET_LAST, IDC_VEXT_FILE,
                      IDC_VEXT_BROWSE,     IDC_VEXT_FORMAT,    IDC_VEXT_CODEC,     IDC_VEXT_BLACK,    IDC_VEXT_WHITE,
                      IDC_VEXT_GAIN,       IDC_VEXT_GAMMA_ON,  IDC_VEXT_GAMMA,     IDC_VEXT_WB_ON,    IDC_VEXT_WB_AUTO,
                      IDC_VEXT_WB_PIXEL,   IDC_VEXT_WB_MANUAL, IDC_VEXT_WB_BLUE,   IDC_VEXT_WB_GREEN, IDC_VEXT_WB_RED,
                      IDC_VEXT_BACKGROUND, IDC_VEXT_BINNING});
    controls_.Show(IDC_VEXT_STATUS, false);
    controls_.Show(IDC_VEXT_SAVING, true);
    controls_.Show(IDC_VEXT_SAVING_PROGRESS, true);
    // Only Stop stays usable while a fragment is saved.
    controls_.SetButtons(
        {ID_VEXT_SETUP, ID_VEXT_RECORD, ID_VEXT_STEP_BACK, ID_VEXT_PLAY_BACK, ID_VEXT_PLAY, ID_VEXT_STEP, ID_VEXT_SAVE},
        false);
    state_.mode = ModeSaving;
    TellCaptureState(session_.MainWindow(), ModeSaving, LoadText(IDS_VEXT_STATE_SAVING));
}

void FilmExporter::StartTiff(int32_t first, int32_t last) {
    tiffWriter_.reset();
    tiffWriter_ = std::make_unique<Render::FileWriter>(session_.OpenTransfer(), session_.CaptureFolder(), first, last,
                                                       controls_.Dialog());
    session_.AddUser(*this);
    tiffWriter_->Start();
    tiffWriter_->SendCommand(Render::CommandRun);
}

void FilmExporter::StartAvi(const std::wstring& name, int32_t first, int32_t last) {
    OAFilterState state = State_Stopped;
    if (graph_.State(&state) && state != State_Stopped) graph_.Stop();
    const DShow::AviExportRequest request{.transfer = session_.OpenTransfer(),
                                          .processor = &Render::ImageProcessor::Instance(),
                                          .first = first,
                                          .last = last,
                                          .fileName = name,
                                          .notifyWindow = controls_.Dialog(),
                                          .compressor = compressor_.Get()};
    // The graph's streaming thread reads the transfer from Run on.
    session_.AddUser(*this);
    // A graph that is refused, or cannot be built or run, sends no end of its
    // own: the user is told why, and the panel goes back to playback at once.
    int64_t framesThatFit = 0;
    const DShow::ExportStart start = DShow::StartAviExport(graph_, request, false, &framesThatFit);
    if (start == DShow::ExportStart::Running) {
        // The film's settings companion, beside it; a film that never ran has none.
        const std::wstring companion = name + L".info";
        if (HWND main = session_.MainWindow())
            SendMessageW(main, UWM_WRITE_OPTIONS, 0, reinterpret_cast<LPARAM>(companion.c_str()));
        return;
    }
    Finish();
    if (start == DShow::ExportStart::TooLarge)
        MessageBoxW(controls_.Dialog(), FillIn(LoadText(IDS_VEXT_TOO_LARGE), {std::to_wstring(framesThatFit)}).c_str(),
                    LoadText(IDS_VEXT_SAVE_CAPTION).c_str(), MB_OK | MB_ICONERROR);
    ReturnToPlayback();
}

// The graph's Stop returns once its streaming thread has ended, Quit once the
// writer's thread has; either still sends its end (UWM_SEQUENCE_END).
void FilmExporter::Stop() {
    if (running_ == FormatAvi)
        graph_.Stop();
    else if (tiffWriter_)
        tiffWriter_->SendCommand(Render::CommandQuit);
}

void FilmExporter::Ended(WPARAM reason) {
    Finish();
    if (reason == Render::kExportWriteFailed) ReportWriteFailure();
    ReturnToPlayback();
}

void FilmExporter::ShowProgress(int32_t index) {
    // The bar follows the frames done: one step past its end would start it
    // over, and the film's last frame is reported as the end.
    SendMessageW(controls_.Item(IDC_VEXT_SAVING_PROGRESS), PBM_SETPOS, WPARAM(index + 1), 0);
    controls_.SetText(IDC_VEXT_FRAME_NUMBER, std::to_wstring(uint32_t(index)));
}

void FilmExporter::Finish() {
    Stop();
    session_.RemoveUser(*this);
}

void FilmExporter::StopUsingTransfer() {
    if (session_.HasUser(*this)) Finish();  // else no export runs
}

void FilmExporter::ReturnToPlayback() {
    controls_.EnableFilmControls(true);
    controls_.Thaw();
    controls_.Show(IDC_VEXT_SAVING, false);
    controls_.Show(IDC_VEXT_SAVING_PROGRESS, false);
    controls_.SetButtons({ID_VEXT_SETUP, ID_VEXT_RECORD}, true);
    state_.mode = ModePlayback;
    TellCaptureState(session_.MainWindow(), ModePlayback, LoadText(IDS_VEXT_STATE_PLAYBACK));
}

void FilmExporter::ReportWriteFailure() {
    if (!tiffWriter_) return;
    const std::wstring text =
        FillIn(LoadText(IDS_VEXT_WRITE_FAILED), {std::to_wstring(tiffWriter_->FailedIndex()), tiffWriter_->FailedFile(),
                                                 SystemErrorText(tiffWriter_->FailedError())});
    MessageBoxW(controls_.Dialog(), text.c_str(), LoadText(IDS_VEXT_SAVE_CAPTION).c_str(), MB_OK | MB_ICONERROR);
}

// ---- file name, format and compressor -----------------------------------------

void FilmExporter::NormaliseFileName() {
    controls_.SetText(IDC_VEXT_FILE, NormalisedFilmName(controls_.Text(IDC_VEXT_FILE), SelectedFormat() == FormatAvi));
}

void FilmExporter::FormatChanged() {
    const bool avi = SelectedFormat() == FormatAvi;
    controls_.Enable({IDC_VEXT_FILE, IDC_VEXT_BROWSE}, avi);
    if (avi) NormaliseFileName();
}

void FilmExporter::Browse() {
    const std::wstring folder = Settings::Preferences().CaptureFolderOrEmpty();
    wchar_t file[256] = {};
    // "Файл AVI (*.avi)", then its pattern, each ended by a null.
    std::wstring filter = LoadText(IDS_VEXT_AVI_FILTER);
    filter.push_back(L'\0');
    filter += L"*.avi";
    filter.push_back(L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = controls_.Dialog();
    dialog.lpstrFilter = SelectedFormat() == FormatAvi ? filter.c_str() : nullptr;
    dialog.lpstrFile = file;
    dialog.nMaxFile = 256;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.Flags = OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&dialog)) return;
    controls_.SetText(IDC_VEXT_FILE, file);
    NormaliseFileName();
}

void FilmExporter::FillCodecList() {
    WaitCursor wait;
    HWND codecs = controls_.Item(IDC_VEXT_CODEC);
    DShow::EnumerateCompressors(graph_, compressors_);
    for (const std::wstring& line : DShow::CodecListLines(compressors_))
        SendMessageW(codecs, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageW(codecs, CB_SETCURSEL, 0, 0);
}

void FilmExporter::CodecChanged() {
    HWND codecs = controls_.Item(IDC_VEXT_CODEC);
    const LRESULT selection = SendMessageW(codecs, CB_GETCURSEL, 0, 0);
    compressor_.Reset();
    if (selection == CB_ERR) return;
    const LRESULT length = SendMessageW(codecs, CB_GETLBTEXTLEN, WPARAM(selection), 0);
    std::wstring line(size_t(length > 0 ? length : 0) + 1, L'\0');
    SendMessageW(codecs, CB_GETLBTEXT, WPARAM(selection), reinterpret_cast<LPARAM>(line.data()));
    line.resize(size_t(length > 0 ? length : 0));
    compressor_ = ComPtr<IBaseFilter>::Share(DShow::SelectCompressor(compressors_, line));
}

}  // namespace AppGui::VextPanel
