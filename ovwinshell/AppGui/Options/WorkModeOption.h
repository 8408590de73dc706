#pragma once
// The program's own work mode of a ZEL camera: four radio buttons for the
// camera's sync option (internal, software start, external, external with
// blocking), which the renderer's worker follows.
#include "OptionHolder.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui::Options {

class workmode_option : public option_holder {
public:
    // The renderer's worker is told the mode whenever the camera takes it:
    // software start and blocking change how the worker acquires.
    workmode_option(HWND pane, OvTypeLib::IOvSystem* system, Render::PrivateRenderer& renderer);

    // The first enum option (not 0x400005) offering 4, 5 and 6; null when none.
    static OvTypeLib::IOvEnumOption* FindSyncOption(OvTypeLib::IOvSystem* system);

    RECT PreferredSize() const override { return {0, 0, kHolderWidth, 104}; }
    HolderKind Kind() const override { return HolderKind::Own; }
    HWND MainControl() const override { return Control(kIdModeInternal); }
    void UpdateControls() override;
    void Apply() override;
    void Reread() override;
    void OnCommand(UINT code, UINT id, HWND control) override;
    void ReadProfile(const std::wstring& path) override;
    void WriteProfile(const std::wstring& path) override;
    bool MultiRow() const override { return true; }
    void CreateControls(int x, int y) override;

    OvTypeLib::IOvEnumOption* Option() const { return option_; }
    int Mode() const { return mode_; }

private:
    OvTypeLib::IOvEnumOption* option_;
    Render::PrivateRenderer& renderer_;
    int mode_ = -1;
};

}  // namespace AppGui::Options
