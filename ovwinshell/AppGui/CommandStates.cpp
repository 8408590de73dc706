/*
 * Turns a ShellState into the enabled and checked look of each command in one table.
 * ApplyCommandStates walks that table and updates the menu and every given toolbar, but only where
 * the current state differs from the wanted one.
 */
#include "AppGui/CommandStates.h"

#include <commctrl.h>

#include "AppGui/Resources/resource.h"

namespace AppGui {

namespace {

enum class EnabledWhen { Always, CameraOpen };
enum class CheckedWhen { Never, Paused, Series, Statistics, Saturation };

struct CommandRule {
    UINT id;
    EnabledWhen enabled;
    CheckedWhen checked;
};

// Commands missing from this table are never touched; New and Open stay usable without a camera,
// and every other listed command needs one.
constexpr CommandRule kRules[] = {
    {ID_CAMERA_NEW, EnabledWhen::Always, CheckedWhen::Never},
    {ID_CAMERA_OPEN, EnabledWhen::Always, CheckedWhen::Never},
    {ID_CAMERA_SAVE, EnabledWhen::CameraOpen, CheckedWhen::Never},
    {ID_CAMERA_CLOSE, EnabledWhen::CameraOpen, CheckedWhen::Never},
    {ID_ZOOM_100, EnabledWhen::CameraOpen, CheckedWhen::Never},
    {ID_ZOOM_FIT, EnabledWhen::CameraOpen, CheckedWhen::Never},
    {ID_ZOOM_IN, EnabledWhen::CameraOpen, CheckedWhen::Never},
    {ID_ZOOM_OUT, EnabledWhen::CameraOpen, CheckedWhen::Never},
    {ID_SHOW_STATISTICS, EnabledWhen::CameraOpen, CheckedWhen::Statistics},
    {ID_SHOW_SATURATION, EnabledWhen::CameraOpen, CheckedWhen::Saturation},
    {ID_PAUSE_INPUT, EnabledWhen::CameraOpen, CheckedWhen::Paused},
    {ID_SAVE_FRAME, EnabledWhen::CameraOpen, CheckedWhen::Never},
    {ID_ACQUIRE_ONE, EnabledWhen::CameraOpen, CheckedWhen::Never},
    {ID_SAVE_SERIES, EnabledWhen::CameraOpen, CheckedWhen::Series},
};

bool Enabled(EnabledWhen when, const ShellState& state) { return when == EnabledWhen::Always || state.cameraOpen; }

// A CheckedWhen with no matching flag, Never included, reads as unchecked.
bool Checked(CheckedWhen when, const ShellState& state) {
    switch (when) {
        case CheckedWhen::Paused:
            return state.paused;
        case CheckedWhen::Series:
            return state.series;
        case CheckedWhen::Statistics:
            return state.statistics;
        case CheckedWhen::Saturation:
            return state.saturation;
        default:
            return false;
    }
}

void SetButtonState(HWND toolbar, UINT id, BYTE wanted) {
    // Only the remaining bits (enabled, checked, indeterminate and the like) are compared and set;
    // pressed, wrap and hidden are carried over from the button's current state.
    constexpr BYTE kKept = TBSTATE_PRESSED | TBSTATE_WRAP | TBSTATE_HIDDEN;  // the user's and the layout's
    const LRESULT current = SendMessageW(toolbar, TB_GETSTATE, id, 0);
    // TB_GETSTATE gives -1 when the bar has no button with that id, so such commands are skipped;
    // e.g. an enabled, checked button that is also pressed masks to ENABLED|CHECKED, equals the
    // wanted state and gets no TB_SETSTATE.
    if (current == -1 || (BYTE(current) & ~kKept) == wanted) return;
    SendMessageW(toolbar, TB_SETSTATE, id, MAKELONG((BYTE(current) & kKept) | wanted, 0));
}

void SetMenuItemState(HMENU menu, UINT id, bool enabled, bool checked) {
    const UINT current = GetMenuState(menu, id, MF_BYCOMMAND);
    if (current == UINT(-1)) return;  // not in the menu
    // Each flag is changed only when it differs, so an item already in the wanted state gets no
    // call.
    if (((current & MF_GRAYED) == 0) != enabled)
        EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    if (((current & MF_CHECKED) != 0) != checked)
        CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

void ApplyCommandStates(const ShellState& state, HMENU menu, std::initializer_list<HWND> toolbars) {
    for (const CommandRule& rule : kRules) {
        const bool enabled = Enabled(rule.enabled, state);
        // A disabled command is never shown checked even when its flag is set, e.g. Pause while no
        // camera is open.
        const bool checked = enabled && Checked(rule.checked, state);
        if (menu) SetMenuItemState(menu, rule.id, enabled, checked);
        // A disabled button keeps its place, greyed.
        const BYTE wanted =
            enabled ? BYTE(TBSTATE_ENABLED | (checked ? TBSTATE_CHECKED : 0)) : BYTE(TBSTATE_INDETERMINATE);
        for (HWND toolbar : toolbars)
            if (toolbar) SetButtonState(toolbar, rule.id, wanted);
    }
}

}  // namespace AppGui
