#pragma once
// The program's own binning of a ZEL camera that has no binning option: a list
// of the factors the renderer bins the image by.
#include "OptionHolder.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui::Options {

class binning_option : public option_holder {
public:
    // The factor lives in `renderer` only: the camera never sees it.
    binning_option(HWND pane, OvTypeLib::IOvSystem* system, Render::PrivateRenderer& renderer)
        : option_holder(pane, ApplyAtOnce, system), renderer_(renderer) {}

    RECT PreferredSize() const override { return {0, 0, kHolderWidth, 20}; }
    HolderKind Kind() const override { return HolderKind::Own; }
    HWND MainControl() const override { return list_; }
    void UpdateControls() override;
    void Apply() override;
    void Reread() override {}
    void OnCommand(UINT code, UINT id, HWND control) override;
    void ReadProfile(const std::wstring& path) override;
    void WriteProfile(const std::wstring& path) override;
    bool MultiRow() const override { return false; }
    void CreateControls(int x, int y) override;

private:
    Render::PrivateRenderer& renderer_;
    int factor_ = 1;
    HWND list_ = nullptr;
};

}  // namespace AppGui::Options
