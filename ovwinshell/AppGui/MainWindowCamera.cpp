// The main window's camera life cycle: New, Open (a profile), Save (the
// open camera's profile) and Close, and the client area built for a camera.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>

#include "AppGui/CameraOpenFailure.h"
#include "AppGui/Dialogs/DlgCreate.h"
#include "AppGui/FailureReport.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Framework/WaitCursor.h"
#include "AppGui/MainWindow.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/Settings/OptionSections.h"
#include "AppGui/Settings/Preferences.h"
#include "AppGui/Settings/Profile.h"
#include "AppGui/ZoomSteps.h"
#include "Lib3Wrapper/Exports.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "Lib3Wrapper/OvTypeLib/OptionLookup.h"
#include "Render/PrivateRenderer.h"

namespace AppGui {

using namespace DllModule::Lib3Wrapper::OvTypeLib;
using namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds;

namespace {

// The open or save dialog for profiles, starting in the profile folder preference.
bool AskProfilePath(HWND owner, bool save, std::wstring* path) {
    wchar_t file[256] = {};
    const std::wstring folder = Settings::Preferences().ProfileDir();
    std::wstring filter = LoadText(IDS_PROFILE_FILTER);
    for (const std::wstring& part : {std::wstring(L"*.ovp"), LoadText(IDS_ALL_FILES_FILTER), std::wstring(L"*.*")}) {
        filter.push_back(L'\0');
        filter += part;
    }
    filter.push_back(L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file;
    dialog.nMaxFile = 256;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.Flags = OFN_PATHMUSTEXIST;
    if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return false;
    *path = file;
    return true;
}

}  // namespace

void MainWindow::BuildSystemUi() {
    WaitCursor wait;
    if (!session_.IsVext()) CreateZelToolbar();
    client_ = std::make_unique<ClientSplitter>(session_, renderer_);
    RECT client{};
    GetClientRect(Handle(), &client);
    const RECT area{0, RebarHeight() + 3, client.right, RebarHeight() + 3 + ClientHeightBelowRebar()};
    client_->Create(Handle(), area, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    SetZoom(kZoomNatural);
    if (showStatistics_) {
        showStatistics_ = false;
        PostMessageW(Handle(), WM_COMMAND, ID_SHOW_STATISTICS, 0);
    }
    syncMode_ = nullptr;
    exposure_ = nullptr;
    ForEachOption(session_.OpenSystem(), [&](IOvOption* option) {
        const uint32_t id = option->GetId();
        if ((id == kSyncMode || id == kWorkMode) && option->GetIndex() == 0 && option->AsEnum())
            syncMode_ = option->AsEnum();
        if (id == kExposure && option->AsScalar()) exposure_ = option->AsScalar();
    });
    SetWindowTextW(Handle(), (LoadText(IDS_APP_TITLE) + L"/ " + session_.Name() + L" /").c_str());
    systemOpen_ = true;
    UpdateUi();
}

void MainWindow::SetPaneWidths() {
    if (!client_) return;
    int width = OptionsPane()->ContentWidth() + GetSystemMetrics(SM_CXVSCROLL) + 4;
    client_->SetPosition(width > 1 ? width : 1);
    client_->UpdateLayout();
    FrameAndOutput* inner = FrameAndOutputSplit();
    // Collapsed, unless a VEXT camera's recording panel is to be seen whole.
    const int panel = inner->SecondPane().RecordingPanelHeight();
    inner->SetPosition(std::max(ClientHeightBelowRebar() - panel, 1));
    inner->UpdateLayout();
}

void MainWindow::NewCamera() {
    if (systemOpen_) CloseCamera();
    if (DlgCreate(session_, renderer_).DoModal(Handle()) != IDOK || !session_.OpenSystem()) {
        // A system the dialog created but did not open is let go at once.
        session_.Close();
        SetWindowTextW(Handle(), LoadText(IDS_APP_TITLE).c_str());
        return;
    }
    BuildSystemUi();
    if (CamOptionsChildPane* options = OptionsPane()) {
        options->Build();
        options->Fit();
    }
    SetPaneWidths();
    ReadCaptureFolder(nullptr);
    if (session_.IsVext()) return;
    if (session_.SelectTransfer(TransferLive)) StartRenderer(Render::CommandRun);
}

// The running camera is closed only once a profile has been chosen: Cancel
// leaves it running with its settings.
void MainWindow::OpenProfile() {
    std::wstring path;
    if (!profilePath_.empty()) {
        path.swap(profilePath_);
    } else {
        if (!AskProfilePath(Handle(), false, &path)) return;
        UpdateWindow(Handle());
    }
    if (systemOpen_) {
        CloseCamera();
        SetWindowTextW(Handle(), LoadText(IDS_APP_TITLE).c_str());
    }
    LoadProfile(path);
}

void MainWindow::LoadProfile(const std::wstring& path) {
    const std::wstring caption = LoadText(IDS_FILE_READ_CAPTION) + path;
    HANDLE probe = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        MessageBoxW(nullptr, SystemErrorText(GetLastError()).c_str(), LoadText(IDS_FILE_READ_ERROR).c_str(),
                    MB_ICONERROR | MB_TOPMOST);
    } else {
        CloseHandle(probe);
    }
    const Settings::Profile profile(path);
    const int type = profile.TypeId();
    if (type == -1) {
        MessageBoxW(Handle(), FillIn(LoadText(IDS_NO_SYSTEM_TYPE), {L"SYSTEM", L"TYPE_ID"}).c_str(), caption.c_str(),
                    MB_TASKMODAL | MB_ICONERROR);
        return;
    }
    if (!session_.Create(uint32_t(type))) {
        MessageBoxW(nullptr, LoadText(IDS_TYPE_NOT_SUPPORTED).c_str(), caption.c_str(), MB_TASKMODAL | MB_ICONERROR);
        return;
    }
    Settings::LoadOptionsFromProfile(session_.OpenSystem(), path);
    WaitCursor wait;
    const std::string reportBefore = LastCameraReport();
    if (!session_.OpenSystem()->Init()) {
        ShowCameraNotOpened(Handle(), caption, reportBefore);
        return;
    }
    session_.SetName(profile.Name());
    BuildSystemUi();
    // A VEXT camera's recording panel takes the data transfer itself. The
    // options are read before it does: live frames preset the camera's
    // synchronisation, which the options pane would otherwise keep as the
    // user's choice.
    // The folder first: a series the profile starts saves from the first frame on.
    ReadCaptureFolder(&profile);
    const bool vext = session_.IsVext();
    if (vext || session_.SelectTransfer(TransferLive)) {
        if (CamOptionsChildPane* options = OptionsPane()) {
            options->Load(path);
            options->Fit();
        }
        if (!vext) {
            if (profile.Series() != series_) ToggleSeries();
            StartRenderer(Render::CommandRun);
        }
    }
    SetPaneWidths();
    session_.NotifyOptionChanged(kSyncMode);
}

// The preferences' capture folder, or the profile's when it names one.
void MainWindow::ReadCaptureFolder(const Settings::Profile* profile) {
    std::wstring folder;
    Settings::Preferences().ReadCaptureFolder(folder);
    if (profile) profile->ReadCaptureFolder(folder);
    session_.SetCaptureFolder(folder);
}

void MainWindow::SaveProfile() {
    if (!systemOpen_ || !session_.OpenSystem()) return;
    std::wstring chosen;
    if (AskProfilePath(Handle(), true, &chosen)) SaveProfileAs(chosen);
}

void MainWindow::SaveProfileAs(const std::wstring& chosen) {
    if (!systemOpen_ || !session_.OpenSystem()) return;
    const Settings::Profile profile(Settings::Profile::WithProfileExtension(chosen));
    WaitCursor wait;
    profile.WriteSystem(session_.TypeId(), session_.Name(), session_.OpenSystem()->GetInfo());
    profile.WriteSnapshots(session_.Snapshots());
    if (CamOptionsChildPane* options = OptionsPane()) {
        options->Save(profile.Path());
        profile.WriteSeries(series_);
    }
    profile.WriteCaptureFolder(session_.CaptureFolder());
    HWND view = FrameZoom() ? FrameZoom()->Handle() : nullptr;
    profile.WriteScrollPoint(view ? GetScrollPos(view, SB_HORZ) : 0, view ? GetScrollPos(view, SB_VERT) : 0);
}

void MainWindow::CloseCamera() {
    StopSeries();
    // Every user of the camera (the worker, an export's thread or graph)
    // stops before the system goes; the panes that started them go after.
    session_.Close();
    syncMode_ = nullptr;
    exposure_ = nullptr;
    if (client_) {
        client_->Destroy();
        client_.reset();
    }
    // Part 0 too: a state such as "Сохранение" ended with the camera.
    for (int part = 0; part <= 4; ++part) SetStatusText(part, L"");
    if (rebar_) {
        for (LRESULT bands = SendMessageW(rebar_, RB_GETBANDCOUNT, 0, 0); bands > 1; --bands)
            SendMessageW(rebar_, RB_DELETEBAND, bands - 1, 0);
    }
    if (zelToolbar_) {
        DestroyWindow(zelToolbar_);
        zelToolbar_ = nullptr;
    }
    systemOpen_ = false;
    paused_ = false;
    // Without a camera the window carries the bare program name again.
    if (Handle()) SetWindowTextW(Handle(), LoadText(IDS_APP_TITLE).c_str());
    UpdateUi();
}

}  // namespace AppGui
