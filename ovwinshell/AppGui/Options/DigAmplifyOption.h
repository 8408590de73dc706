#pragma once
// The program's own digital gain of a ZEL camera: a track bar for the gain
// shift the renderer applies to the image.
#include "OptionHolder.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui::Options {

class dig_amplify_option : public option_holder {
public:
    // `bound` is the enum option whose value sets the gain's maximum; may be null.
    // The gain lives in `renderer` only: the camera never sees it.
    dig_amplify_option(HWND pane, OvTypeLib::IOvSystem* system, OvTypeLib::IOvEnumOption* bound,
                       Render::PrivateRenderer& renderer);

    RECT PreferredSize() const override { return {0, 0, kHolderWidth, 20}; }
    HolderKind Kind() const override { return HolderKind::Own; }
    HWND MainControl() const override { return track_; }
    void UpdateControls() override;
    void Apply() override;
    void Reread() override;
    void OnHScroll(UINT code, HWND control) override;
    void ReadProfile(const std::wstring& path) override;
    void WriteProfile(const std::wstring& path) override;
    bool MultiRow() const override { return false; }
    void CreateControls(int x, int y) override;

    int Gain() const { return gain_; }
    int Maximum() const;

private:
    OvTypeLib::IOvEnumOption* bound_;
    Render::PrivateRenderer& renderer_;
    int gain_ = 0;
    std::wstring label_ = L"Цифр.усиление";
    HWND track_ = nullptr;
};

}  // namespace AppGui::Options
