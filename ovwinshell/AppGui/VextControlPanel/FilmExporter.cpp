#include "AppGui/VextControlPanel/FilmExporter.h"

#include <commctrl.h>
#include <commdlg.h>
#include <evcode.h>

#include <optional>
#include <utility>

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
#include "DShow/AviFileCheck.h"
#include "DShow/ComError.h"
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
    running_ = {.tag = ++lastTag_,
                .format = format,
                .target = format == FormatAvi ? name : session_.CaptureFolder(),
                .frames = last - first + 1};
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
    ShowBox(FillIn(LoadText(IDS_VEXT_BAD_FRAGMENT), {std::to_wstring(first), std::to_wstring(last),
                                                     std::to_wstring(filmFirst), std::to_wstring(filmLast)}),
            MB_ICONERROR);
    return false;
}

// The name check, the overwrite question and a trial of the target; false
// when the save goes no further.
bool FilmExporter::PrepareAviTarget(const std::wstring& name) {
    if (name.empty()) {
        ShowBox(LoadText(IDS_VEXT_BAD_FILE_NAME), MB_ICONINFORMATION);
        return false;
    }
    // A folder that does not exist is refused here: a graph whose file
    // cannot be opened fails to start and then hangs when it is released.
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0 && !FileExists(name.substr(0, slash))) {
        ShowBox(FillIn(LoadText(IDS_VEXT_NO_FOLDER), {name.substr(0, slash)}), MB_ICONERROR);
        return false;
    }
    // The edit shows the normalised name; this save still uses the name as it was.
    NormaliseFileName();
    if (FileExists(name)) {
        if (MessageBoxW(controls_.Dialog(), LoadText(IDS_VEXT_FILE_EXISTS).c_str(),
                        LoadText(IDS_VEXT_CHOOSE_FILE).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        if (!DeleteFileW(name.c_str())) {
            ShowBox(FillIn(LoadText(IDS_VEXT_CANNOT_WRITE), {name, SystemErrorText(GetLastError())}), MB_ICONERROR);
            return false;
        }
    }
    // A file that cannot be written (read-only, no access) is told in words.
    OwnedHandle trial(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!trial) {
        ShowBox(FillIn(LoadText(IDS_VEXT_CANNOT_WRITE), {name, SystemErrorText(GetLastError())}), MB_ICONERROR);
        return false;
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
                                                       controls_.Dialog(), running_.tag);
    session_.AddUser(*this);
    tiffWriter_->Start();
    tiffWriter_->SendCommand(Render::CommandRun);
}

void FilmExporter::StartAvi(const std::wstring& name, int32_t first, int32_t last) {
    const DShow::AviExportRequest request{.transfer = session_.OpenTransfer(),
                                          .processor = &Render::ImageProcessor::Instance(),
                                          .first = first,
                                          .last = last,
                                          .fileName = name,
                                          .notifyWindow = controls_.Dialog(),
                                          .compressor = compressor_.Get()};
    // The graph's streaming thread reads the transfer from Run on.
    session_.AddUser(*this);
    graph_.WatchEvents(controls_.Dialog(), UWM_GRAPH_EVENT, running_.tag);
    int64_t framesThatFit = 0;
    DShow::LastComErrorText().clear();
    const DShow::ExportStart start = DShow::StartAviExport(graph_, request, true, &framesThatFit);
    if (start == DShow::ExportStart::Running) {
        // The film's settings companion, beside it; a film that never ran has none.
        const std::wstring companion = name + L".info";
        if (HWND main = session_.MainWindow())
            SendMessageW(main, UWM_WRITE_OPTIONS, 0, reinterpret_cast<LPARAM>(companion.c_str()));
        return;
    }
    // A graph that is refused, or cannot be built or run, sends no end of its own.
    if (start == DShow::ExportStart::TooLarge) {
        End(Outcome::Failed, FillIn(LoadText(IDS_VEXT_TOO_LARGE), {std::to_wstring(framesThatFit)}));
        return;
    }
    if (!DShow::LastComErrorText().empty()) LogError(session_.Logger(), DShow::LastComErrorText());
    End(Outcome::Failed, FillIn(LoadText(IDS_VEXT_CANNOT_WRITE), {name, SystemErrorText(ERROR_WRITE_FAULT)}));
}

void FilmExporter::Stop() { End(Outcome::Stopped); }

void FilmExporter::WriterEnded(WPARAM reason, LPARAM tag) {
    if (tag != running_.tag || running_.format != FormatTif || !tiffWriter_) return;
    if (reason == Render::kExportWriteFailed)
        End(Outcome::Failed,
            FillIn(L"%s\n%s", {tiffWriter_->FailedFile(), SystemErrorText(tiffWriter_->FailedError())}));
    else if (reason == Render::kExportReadFailed)
        End(Outcome::Failed, LoadText(IDS_VEXT_READ_FAILED));
    else
        End(Outcome::Complete);
}

void FilmExporter::GraphEvents(LPARAM tag) {
    long code = 0;
    LONG_PTR param = 0;
    while (graph_.NextEvent(&code, &param)) {
        // Events of an export that has already ended are dropped.
        if (tag != running_.tag || running_.format != FormatAvi) continue;
        if (code == EC_COMPLETE) End(Outcome::Complete);
        if (code == EC_USERABORT) End(Outcome::Stopped);
        if (code == EC_ERRORABORT) {
            // A frame the camera could not give was reported by the camera layer already.
            if (HRESULT(param) != OV_E_FRAME_NOT_READ)
                LogError(session_.Logger(), CComError(HRESULT(param), DShow::kComErrorUnit, __LINE__).Text());
            End(Outcome::Failed, AbortText(HRESULT(param)));
        }
    }
}

std::wstring FilmExporter::AbortText(HRESULT cause) {
    if (cause == OV_E_FRAME_NOT_READ) return LoadText(IDS_VEXT_READ_FAILED);
    const std::wstring text = SystemErrorText(HRESULT_FACILITY(cause) == FACILITY_WIN32 ? HRESULT_CODE(cause) : cause);
    return text.empty() ? FillIn(L"0x%s", {std::to_wstring(uint32_t(cause))}) : text;
}

void FilmExporter::ShowProgress(int32_t index) {
    // The bar follows the frames done: one step past its end would start it
    // over, and the film's last frame is reported as the end.
    SendMessageW(controls_.Item(IDC_VEXT_SAVING_PROGRESS), PBM_SETPOS, WPARAM(index + 1), 0);
    playback_.ShowFrameNumber(index);
}

void FilmExporter::End(Outcome outcome, const std::wstring& why) {
    if (!running_.tag) return;
    const Export done = std::exchange(running_, Export{});
    int32_t saved = Halt(done);
    session_.RemoveUser(*this);
    bool removed = false;
    if (done.format == FormatAvi) {
        // The multiplexer writes the film's header when it stops: a film
        // stopped by a full disk may have none, and is not left behind.
        const std::optional<uint32_t> frames = DShow::AviFrameCount(done.target);
        saved = frames ? int32_t(*frames) : 0;
        if (!frames || *frames == 0) {
            removed = DeleteFileW(done.target.c_str()) || !FileExists(done.target);
            DeleteFileW((done.target + L".info").c_str());
        }
    }
    Tell(done, outcome, why, saved, removed);
}

int32_t FilmExporter::Halt(const Export& done) {
    if (done.format == FormatAvi) {
        // Stop returns once the streaming thread has ended; taking the chain
        // apart closes the file, so that it can be moved or deleted at once.
        if (!graph_.Stop(true)) LogError(session_.Logger(), DShow::LastComErrorText());
        graph_.Clear(true);
        return -1;
    }
    if (!tiffWriter_) return 0;
    tiffWriter_->SendCommand(Render::CommandQuit);  // returns once the thread has ended
    return tiffWriter_->Written();
}

void FilmExporter::Tell(const Export& done, Outcome outcome, const std::wstring& why, int32_t saved, bool removed) {
    const std::wstring savedText =
        FillIn(LoadText(IDS_VEXT_SAVED), {std::to_wstring(saved), std::to_wstring(done.frames), done.target});
    const bool shown = IsWindow(controls_.Dialog());
    if (outcome == Outcome::Complete && saved < done.frames) outcome = Outcome::Failed;
    if (outcome != Outcome::Failed) LogNote(session_.Logger(), savedText);
    if (outcome == Outcome::Failed) {
        const std::wstring reason = why.empty() ? LoadText(IDS_VEXT_READ_FAILED) : why;
        if (shown)
            ShowBox(removed ? FillIn(LoadText(IDS_VEXT_SAVE_REMOVED), {reason, done.target})
                            : FillIn(LoadText(IDS_VEXT_SAVE_STOPPED),
                                     {reason, std::to_wstring(saved), std::to_wstring(done.frames), done.target}),
                    MB_ICONERROR);
    } else if (outcome == Outcome::Closed && shown) {
        // The panel goes with the camera: the count is told in a box.
        ShowBox(savedText, MB_ICONINFORMATION);
    }
    if (!shown || outcome == Outcome::Closed) return;
    ReturnToPlayback(outcome == Outcome::Failed ? L"" : savedText);
    // The export's frames went through the transfer's frame, and its progress
    // moved the frame number: the slider's frame is shown again. After a
    // failure the camera is not asked again; the number follows the slider.
    if (outcome == Outcome::Failed)
        playback_.ShowFrameNumber(controls_.SliderPosition());
    else
        playback_.FrameSliderMoved();
}

void FilmExporter::StopUsingTransfer() { End(Outcome::Closed); }

void FilmExporter::ReturnToPlayback(const std::wstring& status) {
    controls_.EnableFilmControls(true);
    controls_.Thaw();
    controls_.Show(IDC_VEXT_SAVING, false);
    controls_.Show(IDC_VEXT_SAVING_PROGRESS, false);
    // What was saved stays in view until the next mode.
    controls_.SetText(IDC_VEXT_STATUS, status);
    controls_.Show(IDC_VEXT_STATUS, !status.empty());
    controls_.SetButtons({ID_VEXT_SETUP, ID_VEXT_RECORD}, true);
    state_.mode = ModePlayback;
    TellCaptureState(session_.MainWindow(), ModePlayback, LoadText(IDS_VEXT_STATE_PLAYBACK));
}

void FilmExporter::ShowBox(const std::wstring& text, UINT icon) {
    MessageBoxW(controls_.Dialog(), text.c_str(), LoadText(IDS_VEXT_SAVE_CAPTION).c_str(), MB_OK | icon);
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
