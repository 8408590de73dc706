/*
 * Maps four radio buttons to the camera's sync enum option, found by FindSyncOption, and passes
 * software start and blocking to the renderer. Reread turns the option's value into mode_ (0 to 3,
 * -1 when unknown) through WorkModeFromSync. Apply goes the other way through SyncFromWorkMode,
 * sets the option under the camera lock and posts a change notice. Clicks, profile loads and
 * UpdateControls all pass through mode_.
 */
#include "WorkModeOption.h"

#include "AppGui/Settings/Profile.h"
#include "Lib3Wrapper/OvTypeLib/IOvEnum.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "OptionMath.h"
#include "Render/PrivateRenderer.h"

namespace AppGui::Options {

using DllModule::Lib3Wrapper::OvTypeLib::OptionIds::kRecordMode;

workmode_option::workmode_option(HWND pane, OvTypeLib::IOvSystem* system, Render::PrivateRenderer& renderer)
    : option_holder(pane, ApplyAtOnce, system), option_(FindSyncOption(system)), renderer_(renderer) {
    Reread();
}

OvTypeLib::IOvEnumOption* workmode_option::FindSyncOption(OvTypeLib::IOvSystem* system) {
    OvTypeLib::IOvEnum* options = nullptr;
    void* item = nullptr;
    if (!system || !system->GetOptions(&options) || !options) return nullptr;
    for (bool more = options->First(nullptr, nullptr, &item); more; more = options->Next(nullptr, nullptr, &item)) {
        auto* option = static_cast<OvTypeLib::IOvOption*>(item);
        if (option->GetId() == kRecordMode || option->GetKind() != OvTypeLib::OptionKindEnum) continue;
        OvTypeLib::IOvEnumOption* candidate = option->AsEnum();
        OvTypeLib::IOvEnum* values = nullptr;
        if (!candidate || !candidate->GetValues(&values) || !values) continue;
        bool seen[3] = {};
        uint32_t id = 0;
        for (bool v = values->First(&id, nullptr, nullptr); v; v = values->Next(&id, nullptr, nullptr))
            if (id >= 4 && id <= 6) seen[id - 4] = true;
        if (seen[0] && seen[1] && seen[2]) return candidate;
    }
    return nullptr;
}

void workmode_option::CreateControls(int x, int y) {
    AddControl(WC_STATICW, L"Режим работы камеры", SS_LEFT, x, y + 3, kHolderWidth, 16, kIdLabel);
    static const wchar_t* const kTexts[4] = {L"Внутренняя синхронизация", L"Программный старт",
                                             L"Внешняя синхронизация", L"Внешняя синхронизация с блокировкой"};
    // Button ids run from kIdModeInternal in mode order, so a button's offset is its mode;
    // WS_GROUP on the first makes the four one radio group.
    for (int i = 0; i < 4; ++i)
        AddControl(WC_BUTTONW, kTexts[i], BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), x + 8,
                   y + 20 * (i + 1), kHolderWidth - 8, 20, kIdModeInternal + i);
    UpdateControls();
}

void workmode_option::Reread() {
    int32_t value = 0;
    if (!option_ || !option_->GetValue(&value)) {
        mode_ = -1;
        return;
    }
    const int mode = WorkModeFromSync(value);
    // Since two modes share one sync value, a reread giving mode 2 keeps a chosen mode 3;
    // otherwise blocking would be lost on every refresh.
    if (!(mode == 2 && mode_ == 3)) mode_ = mode;  // both external modes set 5
}

void workmode_option::UpdateControls() {
    Reread();
    for (int i = 0; i < 4; ++i)
        SendMessageW(Control(kIdModeInternal + i), BM_SETCHECK, i == mode_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void workmode_option::Apply() {
    const int32_t value = SyncFromWorkMode(mode_);
    // No option, or a mode SyncFromWorkMode cannot map, sends nothing.
    if (!option_ || value < 0) return;
    if (!LockCamera()) {
        // On a failed lock the buttons go back to the camera's mode.
        UpdateControls();
        return;
    }
    // The worker triggers frames itself in software start; it follows the camera only when the camera took the mode.
    if (option_->SetValue(value)) {
        renderer_.SetSoftwareStart(mode_ == 1);
        renderer_.SetSyncBlocking(mode_ == 3);
    }
    UnlockCamera();
    PostChanged(option_->AsOption()->GetId());
}

void workmode_option::OnCommand(UINT code, UINT id, HWND) {
    if (code != BN_CLICKED || id < UINT(kIdModeInternal) || id > UINT(kIdModeBlocking)) return;
    // The id's offset from kIdModeInternal is the mode, 0 to 3.
    mode_ = int(id) - kIdModeInternal;
    Apply();
}

void workmode_option::ReadProfile(const std::wstring& path) {
    // The holder applies at once, so a loaded mode reaches the camera immediately.
    mode_ = Settings::Profile(path).WorkMode();
    Apply();
}

void workmode_option::WriteProfile(const std::wstring& path) { Settings::Profile(path).WriteWorkMode(mode_); }

}  // namespace AppGui::Options
