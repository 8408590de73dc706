/*
 * Keeps the program's binning factor (1, 2, 4 or 8) in factor_ and hands it to the renderer
 * through SetBinning. A choice in the list, a profile read and Apply all end in that call, while
 * UpdateControls only moves the list to the factor's index.
 */
#include "BinningOption.h"

#include "AppGui/Settings/Profile.h"
#include "OptionMath.h"
#include "Render/PrivateRenderer.h"

namespace AppGui::Options {

void binning_option::CreateControls(int x, int y) {
    AddControl(WC_STATICW, L"Бининг", SS_LEFT, x, y + 3, kLabelColumn - 4, 16, kIdLabel);
    list_ = AddControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x + kLabelColumn, y,
                       kControlWidth, 200, kIdList);
    for (const wchar_t* text : {L"1 x 1", L"2 x 2", L"4 x 4", L"8 x 8"})
        SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    UpdateControls();
}

void binning_option::UpdateControls() { SendMessageW(list_, CB_SETCURSEL, WPARAM(BinningIndex(factor_)), 0); }

void binning_option::Apply() { renderer_.SetBinning(uint32_t(factor_)); }

void binning_option::OnCommand(UINT code, UINT, HWND control) {
    if (control != list_ || code != CBN_SELCHANGE) return;
    const LRESULT index = SendMessageW(list_, CB_GETCURSEL, 0, 0);
    if (index < 0) return;
    // List index 2 gives factor 4, which goes to the renderer as soon as it is picked.
    factor_ = BinningFactor(int(index));
    Apply();
}

void binning_option::ReadProfile(const std::wstring& path) {
    // Only the list's factors are kept; any other (or none) is 1 x 1, which the list then shows.
    const int factor = Settings::Profile(path).Binning().value_or(1);
    // A stored 3 gives index 1, whose factor 2 differs from 3, so factor_ becomes 1.
    factor_ = BinningFactor(BinningIndex(factor)) == factor ? factor : 1;
    Apply();
}

void binning_option::WriteProfile(const std::wstring& path) { Settings::Profile(path).WriteBinning(factor_); }

}  // namespace AppGui::Options
