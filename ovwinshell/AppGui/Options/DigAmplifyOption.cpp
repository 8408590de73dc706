/*
 * Keeps a digital gain shift in gain_ and hands it to the renderer. Its range is 0 to Maximum(),
 * and the bounding enum option's current value decides that maximum each time it is asked. So
 * UpdateControls first calls Reread, which pulls gain_ down when the bound has fallen, and only
 * then sets the track bar's range and position.
 */
#include "DigAmplifyOption.h"

#include <algorithm>

#include "AppGui/Settings/Profile.h"
#include "OptionMath.h"
#include "Render/PrivateRenderer.h"

namespace AppGui::Options {

dig_amplify_option::dig_amplify_option(HWND pane, OvTypeLib::IOvSystem* system, OvTypeLib::IOvEnumOption* bound,
                                       Render::PrivateRenderer& renderer)
    : option_holder(pane, ApplyAtOnce, system), bound_(bound), renderer_(renderer) {}

int dig_amplify_option::Maximum() const {
    int32_t value = 0;
    // No bound, or a bound whose value cannot be read, gives a maximum of 8.
    const bool has = bound_ && bound_->GetValue(&value);
    return DigitalGainMaximum(has, value);
}

void dig_amplify_option::CreateControls(int x, int y) {
    AddControl(WC_STATICW, label_.c_str(), SS_LEFT, x, y + 3, kLabelColumn - 4, 16, kIdLabel);
    track_ = AddControl(TRACKBAR_CLASSW, L"", TBS_AUTOTICKS | TBS_TOOLTIPS | WS_TABSTOP, x + kLabelColumn, y,
                        kControlWidth, 20, kIdTrack);
    UpdateControls();
}

void dig_amplify_option::UpdateControls() {
    Reread();
    SendMessageW(track_, TBM_SETRANGE, TRUE, MAKELPARAM(0, Maximum()));
    SendMessageW(track_, TBM_SETPOS, TRUE, gain_);
}

// A negative gain goes to the renderer as a shift of 0.
void dig_amplify_option::Apply() { renderer_.SetGainShift(uint32_t(std::max(gain_, 0))); }

void dig_amplify_option::Reread() {
    const int maximum = Maximum();
    if (gain_ <= maximum) return;
    // The camera lowered the bound: the image must not keep a gain the track bar cannot show.
    gain_ = maximum;
    Apply();
}

void dig_amplify_option::OnHScroll(UINT code, HWND control) {
    // Only the end of a drag or key move takes the position, so the renderer gets one change per
    // move.
    if (control != track_ || code != TB_ENDTRACK) return;
    gain_ = int(SendMessageW(track_, TBM_GETPOS, 0, 0));
    Apply();
}

void dig_amplify_option::ReadProfile(const std::wstring& path) {
    // The track bar shows 0 ... maximum: a gain outside is brought to its nearer end.
    gain_ = std::clamp(Settings::Profile(path).DigitalGain(gain_), 0, Maximum());
    Apply();
}

void dig_amplify_option::WriteProfile(const std::wstring& path) { Settings::Profile(path).WriteDigitalGain(gain_); }

}  // namespace AppGui::Options
