#pragma once
// A camera's enum option as a drop-down list of its values.
#include "OptionHolder.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui::Options {

class enum_option_holder : public option_holder {
public:
    // `renderer` follows the sync mode when this list sets it (software start or not).
    enum_option_holder(HWND pane, int applyMode, OvTypeLib::IOvSystem* system, OvTypeLib::IOvEnumOption* option,
                       Render::PrivateRenderer& renderer);

    // Options offering a single value get no holder.
    static size_t ValueCount(OvTypeLib::IOvEnumOption* option);

    RECT PreferredSize() const override { return {0, 0, kHolderWidth, 20}; }
    HolderKind Kind() const override { return HolderKind::Enum; }
    HWND MainControl() const override { return list_; }
    void UpdateControls() override;
    void Apply() override;
    void Reread() override;
    void OnCommand(UINT code, UINT id, HWND control) override;
    void ReadProfile(const std::wstring& path) override;
    void WriteProfile(const std::wstring& path) override;
    bool MultiRow() const override { return false; }
    void CreateControls(int x, int y) override;
    uint32_t OptionId() const override { return option_->AsOption()->GetId(); }

    int32_t Value() const { return value_; }
    const std::vector<int32_t>& Values() const { return values_; }

private:
    OvTypeLib::IOvEnumOption* option_;
    Render::PrivateRenderer& renderer_;
    int32_t value_ = 0;
    std::vector<int32_t> values_;
    HWND list_ = nullptr;
};

}  // namespace AppGui::Options
