/*
 * Lists the camera library's system types and creates a system in the session as soon as one is
 * picked, showing its options in an embedded preview. On OK it records option snapshots,
 * initialises the system and names the session after the chosen type's text. The combo's items and
 * typeIds_ are filled together so that item i is type typeIds_[i]. A failed create disables OK,
 * and a failed Init keeps the dialog open.
 */
#include "DlgCreate.h"

#include "AppGui/AppMessages.h"
#include "AppGui/CameraSession.h"
#include "AppGui/CameraOpenFailure.h"
#include "AppGui/Framework/WaitCursor.h"
#include "AppGui/Dialogs/DialogText.h"
#include "AppGui/Framework/WindowClass.h"
#include "AppGui/Resources/dialogs_resource.h"
#include "Lib3Wrapper/Exports.h"
#include "Lib3Wrapper/OvTypeLib/IOvEnum.h"
#include "Lib3Wrapper/OvTypeLib/IOvOption.h"
#include "Common/AnsiText.h"
#include "Lib3Wrapper/OvTypeLib/OptionLookup.h"

namespace AppGui {

using namespace DllModule::Lib3Wrapper;
using namespace DllModule::Lib3Wrapper::OvTypeLib;

namespace {

// Records the scalar at the first unit its units enumeration yields; a scalar with no units, or
// whose value cannot be read in that unit, is left out.
void SnapshotScalar(IOvOption* option, IOvScalarOption* scalar, Settings::OptionSnapshots& snapshots) {
    IOvEnum* units = nullptr;
    uint32_t unit = 0;
    const char* unitName = nullptr;
    if (!scalar->GetUnits(&units) || !units || !units->First(&unit, &unitName, nullptr)) return;
    int32_t value = 0;
    if (!scalar->GetValue(unit, &value)) return;
    snapshots.scalars.push_back({AnsiToWide(option->GetName(1)), value, AnsiToWide(unitName)});
}

// Records an enum option as the name of its current value; if either read fails the option is left
// out.
void SnapshotEnum(IOvOption* option, IOvEnumOption* item, Settings::OptionSnapshots& snapshots) {
    int32_t value = 0;
    const char* text = nullptr;
    if (!item->GetValue(&value) || !item->GetValueName(value, &text)) return;
    snapshots.enums.push_back({AnsiToWide(option->GetName(1)), AnsiToWide(text)});
}

// The rectangle is read straight into the entry, and its name is filled in only after that read
// succeeds.
void SnapshotRect(IOvOption* option, IOvRectOption* rect, Settings::OptionSnapshots& snapshots) {
    Settings::RectSnapshot entry;
    if (!rect->GetRect(&entry.x, &entry.y, &entry.width, &entry.height)) return;
    entry.name = AnsiToWide(option->GetName(1));
    snapshots.rects.push_back(std::move(entry));
}

}  // namespace

// Appends without clearing, so callers clear the snapshots first, as Open does.
void TakeOptionSnapshots(IOvSystem* system, Settings::OptionSnapshots& snapshots) {
    ForEachOption(system, [&](IOvOption* option) {
        switch (option->GetKind()) {
            case OptionKindScalar:
                if (IOvScalarOption* scalar = option->AsScalar()) SnapshotScalar(option, scalar, snapshots);
                break;
            case OptionKindEnum:
                if (IOvEnumOption* enumerated = option->AsEnum()) SnapshotEnum(option, enumerated, snapshots);
                break;
            case OptionKindRect:
                if (IOvRectOption* rect = option->AsRect()) SnapshotRect(option, rect, snapshots);
                break;
            default:
                break;  // information values are not settings
        }
    });
}

DlgCreate::DlgCreate(CameraSession& session, Render::PrivateRenderer& renderer)
    : ModalDialog(IDD_CREATE), session_(session), renderer_(renderer) {}

DlgCreate::~DlgCreate() = default;

bool DlgCreate::OnInitDialog(HWND) {
    Dialogs::CentreOn(Handle(), GetWindow(Handle(), GW_OWNER));
    HWND list = Item(IDC_CAMERA_TYPE);
    typeIds_.clear();
    IOvEnum* types = nullptr;
    if (Lib3GetSystemTypes(&types) && types) {
        uint32_t id = 0;
        const char* name = nullptr;
        // First and Next share one loop; each returns false at the end, so an empty enumeration
        // adds nothing.
        for (bool more = types->First(&id, &name, nullptr); more; more = types->Next(&id, &name, nullptr)) {
            const std::wstring text = AnsiToWide(name);
            // An id is kept only when its text was added, so typeIds_ stays aligned with the
            // combo's items; a failed add (negative result) drops that type.
            if (SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())) >= 0)
                typeIds_.push_back(id);
        }
    }
    // No type starts selected and OK is disabled, so a system exists only after a pick; returning
    // false keeps the focus set here on the list.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EnableWindow(Item(IDOK), FALSE);
    SetFocus(list);
    return false;
}

void DlgCreate::OnCommand(UINT id, UINT notifyCode, HWND control) {
    switch (id) {
        case IDC_CAMERA_TYPE:
            if (notifyCode == CBN_SELCHANGE) TypeChosen();
            break;
        case IDOK:
            // Also reached by a posted command while the button is disabled.
            if (IsWindowEnabled(Item(IDOK)) && session_.OpenSystem()) Open();
            break;
        case IDCANCEL:
            End(IDCANCEL);
            break;
        default:
            ModalDialog::OnCommand(id, notifyCode, control);
            break;
    }
}

void DlgCreate::TypeChosen() {
    const LRESULT index = SendMessageW(Item(IDC_CAMERA_TYPE), CB_GETCURSEL, 0, 0);
    // Skips a missing selection (CB_ERR is negative) and any index past typeIds_.
    if (index < 0 || static_cast<size_t>(index) >= typeIds_.size()) return;
    const uint32_t typeId = typeIds_[static_cast<size_t>(index)];
    if (!session_.Create(typeId)) {
        // Creating a system lets go of the previous one first, even when the
        // new one fails: nothing is left to open.
        DestroyPreview();
        EnableWindow(Item(IDOK), FALSE);
        return;
    }
    // The preview window is made once and rebuilt for each newly created system.
    if (!preview_) CreatePreview();
    if (preview_ && preview_->Child().Handle()) {
        preview_->Child().Build();
        // Sized to its holders, or the preview shows an empty pane.
        preview_->Child().Fit();
    }
    EnableWindow(Item(IDOK), TRUE);
}

void DlgCreate::Open() {
    WaitCursor wait;
    session_.Snapshots().Clear();
    TakeOptionSnapshots(session_.OpenSystem(), session_.Snapshots());
    // The last camera report from before Init is handed to the failure message.
    const std::string reportBefore = LastCameraReport();
    if (!session_.OpenSystem()->Init()) {
        // The dialog stays: the user may try again, pick another type or cancel.
        wchar_t caption[128] = {};
        GetWindowTextW(Handle(), caption, 128);
        ShowCameraNotOpened(Handle(), caption, reportBefore);
        return;
    }
    const LRESULT index = SendMessageW(Item(IDC_CAMERA_TYPE), CB_GETCURSEL, 0, 0);
    // With no selection the length is 0 and the name ends up empty; otherwise the buffer has one
    // extra character for CB_GETLBTEXT's terminating null, which resize drops again.
    const LRESULT length = index >= 0 ? SendMessageW(Item(IDC_CAMERA_TYPE), CB_GETLBTEXTLEN, index, 0) : 0;
    std::wstring name(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    if (length > 0) SendMessageW(Item(IDC_CAMERA_TYPE), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<size_t>(length > 0 ? length : 0));
    session_.SetName(name);
    DestroyPreview();
    End(IDOK);
}

// Places the preview over the IDC_OPTIONS_PLACE control, its screen rectangle mapped into the
// dialog's client coordinates.
void DlgCreate::CreatePreview() {
    RECT place{};
    GetWindowRect(Item(IDC_OPTIONS_PLACE), &place);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&place), 2);
    auto preview = std::make_unique<OptionsPreview>(session_, renderer_);
    // If the window cannot be made, preview_ stays empty and TypeChosen skips the build.
    if (!preview->CreateChild(Handle(), 0, &place)) return;
    HWND window = preview->Handle();
    // The window becomes a visible tab stop placed after IDCANCEL in the z-order, which sets its
    // place in the tab order; SWP_FRAMECHANGED makes the changed style take effect.
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    SetWindowPos(window, Item(IDCANCEL), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    preview_ = std::move(preview);
}

// Does nothing without a preview; the window is destroyed only while it still has a handle.
void DlgCreate::DestroyPreview() {
    if (!preview_) return;
    if (preview_->Handle()) preview_->Destroy();
    preview_.reset();
}

}  // namespace AppGui
