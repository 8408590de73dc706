/*
 * Shows a camera enum option as a drop-down list whose rows match values_ index for index, so a
 * list position and an option value translate through that vector. In apply mode 0 a choice is
 * sent to the camera under the acquisition lock and announced to the pane. When the option was
 * set, the choice may also switch the renderer's software start. In apply mode 1 a choice only
 * changes value_ until Apply sends it. ReadProfile and WriteProfile go through the settings
 * sections, and in apply mode 0 WriteProfile reads the camera's value first.
 */
#include "EnumOptionHolder.h"

#include <algorithm>

#include "AppGui/Framework/TextWidth.h"
#include "AppGui/Settings/OptionSections.h"
#include "Common/AnsiText.h"
#include "Lib3Wrapper/OvTypeLib/IOvEnum.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "Render/PrivateRenderer.h"

namespace AppGui::Options {

namespace {

using namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds;

// What a drop-down list needs besides its text: borders and the arrow button.
constexpr int kListChrome = 28;

}  // namespace

enum_option_holder::enum_option_holder(HWND pane, int applyMode, OvTypeLib::IOvSystem* system,
                                       OvTypeLib::IOvEnumOption* option, Render::PrivateRenderer& renderer)
    : option_holder(pane, applyMode, system), option_(option), renderer_(renderer) {
    // value_ starts as the camera's value, so Apply has something to send even before the controls
    // exist.
    option_->GetValue(&value_);
}

size_t enum_option_holder::ValueCount(OvTypeLib::IOvEnumOption* option) {
    OvTypeLib::IOvEnum* values = nullptr;
    size_t count = 0;
    uint32_t id = 0;
    // This only counts the values; a failed GetValues or an empty set gives 0.
    if (option->GetValues(&values) && values)
        for (bool more = values->First(&id, nullptr, nullptr); more; more = values->Next(&id, nullptr, nullptr))
            ++count;
    return count;
}

void enum_option_holder::CreateControls(int x, int y) {
    AddControl(WC_STATICW, L"Enum Option", SS_LEFT, x, y + 3, kLabelColumn - 4, 16, kIdLabel);
    list_ = AddControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x + kLabelColumn, y,
                       kControlWidth, 200, kIdList);
    OvTypeLib::IOvEnum* values = nullptr;
    uint32_t id = 0;
    const char* text = nullptr;
    int widest = 0;
    values_.clear();
    if (option_->GetValues(&values) && values)
        for (bool more = values->First(&id, &text, nullptr); more; more = values->Next(&id, &text, nullptr)) {
            values_.push_back(int32_t(id));
            // A value with no text is shown as its id, so id 7 appears as "7".
            const std::wstring name = text && *text ? AnsiToWide(text) : Decimal(int32_t(id));
            SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            widest = std::max(widest, TextWidthIn(list_, name));
        }
    SetWindowTextW(Control(kIdLabel), DisplayName(option_->AsOption(), L"Enum Option").c_str());
    // A value text longer than the column still shows whole in the open list.
    SendMessageW(list_, CB_SETDROPPEDWIDTH, WPARAM(std::max(widest + kListChrome, kControlWidth)), 0);
    UpdateControls();
}

void enum_option_holder::UpdateControls() {
    if (applyMode_ == ApplyAtOnce) option_->GetValue(&value_);
    const auto found = std::find(values_.begin(), values_.end(), value_);
    // When value_ is not in the list, index -1 clears the selection instead of showing a wrong
    // row.
    SendMessageW(list_, CB_SETCURSEL, found == values_.end() ? WPARAM(-1) : WPARAM(found - values_.begin()), 0);
}

void enum_option_holder::Apply() {
    if (!LockCamera()) return;
    option_->SetValue(value_);
    UnlockCamera();
}

void enum_option_holder::Reread() { option_->GetValue(&value_); }

void enum_option_holder::OnCommand(UINT code, UINT, HWND control) {
    if (control != list_ || code != CBN_SELCHANGE) return;
    const LRESULT index = SendMessageW(list_, CB_GETCURSEL, 0, 0);
    if (index < 0 || size_t(index) >= values_.size()) return;
    value_ = values_[size_t(index)];
    if (applyMode_ != ApplyAtOnce) return;
    if (!LockCamera()) {
        // The lock failed: in apply mode 0, UpdateControls reads the camera's value back into
        // value_, so the list returns to what the camera still has.
        UpdateControls();
        return;
    }
    const bool set = option_->SetValue(value_);
    UnlockCamera();
    const uint32_t id = OptionId();
    // The pane is told of the change even when SetValue failed.
    PostChanged(id);
    if (set && id != kRecordMode) {
        // The worker triggers frames itself only in software start (external and internal sync: 5, 6).
        if (value_ == kSyncSoftwareStart) renderer_.SetSoftwareStart(true);
        if (value_ == kSyncExternal || value_ == kSyncInternal) renderer_.SetSoftwareStart(false);
    }
}

void enum_option_holder::ReadProfile(const std::wstring& path) {
    Settings::ReadEnumOption(option_, value_, path);
    Apply();
}

void enum_option_holder::WriteProfile(const std::wstring& path) {
    if (applyMode_ == ApplyAtOnce) option_->GetValue(&value_);
    Settings::WriteEnumOption(option_, value_, path);
}

}  // namespace AppGui::Options
