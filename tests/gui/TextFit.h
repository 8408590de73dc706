#pragma once
// Which controls under a window cut their own text at the font they use:
// labels, check boxes, radio buttons, push buttons, group box titles and
// every item of a drop-down list. Edits, bars and multi-line labels are left out.
#include <windows.h>

#include <string>
#include <vector>

#include "AppGui/Framework/TextWidth.h"

namespace guitest {

using AppGui::TextWidthIn;

// "class 'text' needs N, has M" for each control whose text does not fit.
inline std::vector<std::wstring> ClippedTexts(HWND parent) {
    struct Search {
        std::vector<std::wstring> clipped;
    } search;
    EnumChildWindows(
        parent,
        [](HWND control, LPARAM data) -> BOOL {
            auto& found = reinterpret_cast<Search*>(data)->clipped;
            wchar_t className[64] = {}, text[512] = {};
            GetClassNameW(control, className, 64);
            GetWindowTextW(control, text, 512);
            const LONG style = GetWindowLongW(control, GWL_STYLE);
            RECT rect{};
            GetClientRect(control, &rect);
            std::vector<std::pair<std::wstring, int>> needs;  // text, room it needs besides itself
            if (_wcsicmp(className, L"Static") == 0 && (style & SS_TYPEMASK) <= SS_RIGHT && rect.bottom < 24) {
                needs.emplace_back(text, 0);
            } else if (_wcsicmp(className, L"Button") == 0) {
                const LONG type = style & BS_TYPEMASK;
                const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                                 type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
                needs.emplace_back(text, type == BS_GROUPBOX ? 12 : box ? GetSystemMetrics(SM_CXMENUCHECK) + 8 : 6);
            } else if (_wcsicmp(className, L"ComboBox") == 0) {
                for (LRESULT i = 0; i < SendMessageW(control, CB_GETCOUNT, 0, 0); ++i) {
                    wchar_t item[512] = {};
                    if (SendMessageW(control, CB_GETLBTEXTLEN, i, 0) < 511)
                        SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                    needs.emplace_back(item, GetSystemMetrics(SM_CXVSCROLL) + 6);
                }
            }
            for (const auto& [what, room] : needs) {
                const int need = TextWidthIn(control, what) + room;
                if (!what.empty() && need > rect.right)
                    found.push_back(std::wstring(className) + L" '" + what + L"' needs " + std::to_wstring(need) +
                                    L", has " + std::to_wstring(rect.right));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.clipped;
}

}  // namespace guitest
