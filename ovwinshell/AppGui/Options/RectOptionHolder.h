#pragma once
// A camera's rectangle option: x, y, width and height in edits with up-down
// arrows, centring, and a button that sends the four values together.
#include "OptionHolder.h"

namespace AppGui::Options {

class rect_option_holder : public option_holder {
public:
    // `centring` supplies the horizontal centring factor (read in unit 5); may be null.
    rect_option_holder(HWND pane, int applyMode, OvTypeLib::IOvSystem* system, OvTypeLib::IOvRectOption* option,
                       OvTypeLib::IOvScalarOption* centring);

    RECT PreferredSize() const override { return {0, 0, kHolderWidth, 90}; }
    HolderKind Kind() const override { return HolderKind::Rect; }
    HWND MainControl() const override { return Control(kIdRectX); }
    void UpdateControls() override;
    void Apply() override;
    void Reread() override;
    void OnCommand(UINT code, UINT id, HWND control) override;
    void ReadProfile(const std::wstring& path) override;
    void WriteProfile(const std::wstring& path) override;
    bool MultiRow() const override { return true; }
    void CreateControls(int x, int y) override;
    uint32_t OptionId() const override { return option_->AsOption()->GetId(); }

    RECT Value() const { return {x_, y_, x_ + width_, y_ + height_}; }

private:
    void ApplyButton();
    void TrackMaximum();

    OvTypeLib::IOvRectOption* option_;
    OvTypeLib::IOvScalarOption* centring_;
    int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    int32_t maxWidth_ = 0, maxHeight_ = 0;
    HWND upDowns_[4] = {};
};

}  // namespace AppGui::Options
