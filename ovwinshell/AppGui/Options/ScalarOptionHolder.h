#pragma once
// A camera's scalar option: an edit with up-down arrows, the list of the
// option's units, and a track bar between the range's limits.
#include "OptionHolder.h"

namespace AppGui::Options {

// An edit that takes every key: Tab and Shift+Tab move through the pane's tab
// stops, Enter sends WM_COMMAND with id 1 and the edit's handle to the parent,
// and gaining the focus selects the whole text.
class CScalarEdit {
public:
    // Subclasses an existing edit control.
    static bool Attach(HWND edit);
};

class scalar_option_holder : public option_holder {
public:
    scalar_option_holder(HWND pane, int applyMode, OvTypeLib::IOvSystem* system, OvTypeLib::IOvScalarOption* option,
                         bool vext);

    // False when the option's range in the holder's unit is a single value.
    bool HasRange();

    RECT PreferredSize() const override { return {0, 0, kHolderWidth, 80}; }
    HolderKind Kind() const override { return HolderKind::Scalar; }
    HWND MainControl() const override { return edit_; }
    void UpdateControls() override;
    void Apply() override;
    void Reread() override;
    void OnCommand(UINT code, UINT id, HWND control) override;
    LRESULT OnNotify(NMHDR* header) override;
    void OnHScroll(UINT code, HWND control) override;
    void ReadProfile(const std::wstring& path) override;
    void WriteProfile(const std::wstring& path) override;
    bool MultiRow() const override { return true; }
    void CreateControls(int x, int y) override;
    uint32_t OptionId() const override { return option_->AsOption()->GetId(); }

    int32_t Value() const { return value_; }
    uint32_t Unit() const { return unit_; }
    bool ListRange() const { return listRange_; }
    const std::vector<int64_t>& Entries() const { return entries_; }

private:
    void SetupRange();
    void ShowValue();
    void Commit();
    void SetOption(int32_t value, bool step);

    OvTypeLib::IOvScalarOption* option_;
    int32_t value_ = 0;
    uint32_t unit_ = 0;
    std::vector<uint32_t> units_;
    int64_t minimum_ = 0;
    int64_t maximum_ = 0;
    bool listRange_ = false;
    std::vector<int64_t> entries_;
    HWND edit_ = nullptr;
    HWND upDown_ = nullptr;
    HWND unitList_ = nullptr;
    HWND track_ = nullptr;
};

}  // namespace AppGui::Options
