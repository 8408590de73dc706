/*
 * Presents one scalar camera option as an edit with an up-down buddy, a unit list, and a track bar
 * between the range's limits, and moves values between these controls and the option. The
 * constructor gathers the option's units and picks the starting unit. CreateControls builds the
 * controls and ends in UpdateControls, which reads the range (SetupRange) and then shows value_
 * (ShowValue). In ApplyAtOnce mode each user edit goes to the camera under the camera lock through
 * SetOption, which posts a change notice. In the other mode edits only change value_ until Apply
 * sends it. value_ is kept in unit_, so a unit change rereads the value.
 */
#include "ScalarOptionHolder.h"

#include <algorithm>

#include "AppGui/AppMessages.h"
#include "AppGui/FailureReport.h"
#include "AppGui/Framework/ResourceText.h"
#include "AppGui/Resources/resource.h"
#include "AppGui/Settings/OptionSections.h"
#include "Common/AnsiText.h"
#include "Lib3Wrapper/OvTypeLib/IOvEnum.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "OptionMath.h"

namespace AppGui::Options {

namespace {

using namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds;

// A scalar's limits stand left and right of its track bar, in these widths.
constexpr int kLimitWidth = 56;
// Space between each limit label and the track bar; the bar's width is kHolderWidth less two
// labels and two gaps, here 2 * (56 + 4) = 120 pixels.
constexpr int kLimitGap = 4;

// Subclass procedure installed by CScalarEdit::Attach with id 1. Claiming all keys in
// WM_GETDLGCODE keeps the dialog manager from consuming Tab and Enter, so the edit must handle
// them itself below.
LRESULT CALLBACK ScalarEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_GETDLGCODE:
            return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (wParam == VK_TAB) {
                // A negative GetKeyState result means Shift is held, which asks for the previous
                // tab stop instead of the next.
                const bool back = GetKeyState(VK_SHIFT) < 0;
                if (HWND next = GetNextDlgTabItem(GetParent(edit), edit, back)) SetFocus(next);
                return 0;
            }
            if (wParam == VK_RETURN) {
                // Enter becomes WM_COMMAND with id 1 and notification code 0, the pair
                // scalar_option_holder::OnCommand treats as a commit.
                SendMessageW(GetParent(edit), WM_COMMAND, MAKEWPARAM(1, 0), reinterpret_cast<LPARAM>(edit));
                return 0;
            }
            break;
        case WM_CHAR:
            // The WM_CHAR that follows Tab or Enter is swallowed, so no control character reaches
            // the edit.
            if (wParam == L'\t' || wParam == L'\r' || wParam == L'\n') return 0;
            break;
        case WM_SETFOCUS: {
            // Default handling runs first so the edit owns the focus before the whole text is
            // selected and the caret scrolled into view.
            const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            SendMessageW(edit, EM_SCROLLCARET, 0, 0);
            return result;
        }
        case WM_NCDESTROY:
            // The subclass id 1 must match the one passed in Attach, or the removal would not find
            // it.
            RemoveWindowSubclass(edit, ScalarEditProc, 1);
            break;
        default:
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

// False for a null handle or when SetWindowSubclass fails.
bool CScalarEdit::Attach(HWND edit) { return edit && SetWindowSubclass(edit, ScalarEditProc, 1, 0); }

scalar_option_holder::scalar_option_holder(HWND pane, int applyMode, OvTypeLib::IOvSystem* system,
                                           OvTypeLib::IOvScalarOption* option, bool vext)
    : option_holder(pane, applyMode, system), option_(option) {
    OvTypeLib::IOvEnum* units = nullptr;
    uint32_t id = 0;
    // Units are kept in the enumerator's order, which later also fixes the order of the unit list.
    if (option_->GetUnits(&units) && units)
        for (bool more = units->First(&id, nullptr, nullptr); more; more = units->Next(&id, nullptr, nullptr))
            units_.push_back(id);
    if (!units_.empty()) {
        // Certain option ids start in a fixed unit instead of the first one listed; kFrameRate
        // starts in frames per second only when vext is true. With no units at all unit_ stays 0.
        switch (option_->AsOption()->GetId()) {
            case kExposure:
                unit_ = kUnitPeriod;
                break;
            case kFrameRate:
                unit_ = vext ? kUnitFramesPerSecond : kUnitPeriod;
                break;
            case kFramePercent:
                unit_ = kUnitPercent;
                break;
            case kRateDependent:
                unit_ = 5;
                break;
            default:
                unit_ = units_.front();
                break;
        }
    }
    // Reading in the chosen unit makes value_ and unit_ agree from the start.
    option_->GetValue(unit_, &value_);
}

bool scalar_option_holder::HasRange() {
    int32_t minimum = 0, maximum = 0;
    // A failed range query counts as no range, as does a range of a single value; the pane skips
    // placing such a holder.
    if (!option_->GetRange(unit_, &minimum, &maximum)) return false;
    return minimum != maximum;
}

void scalar_option_holder::CreateControls(int x, int y) {
    const int right = x + kLabelColumn;
    AddControl(WC_STATICW, L"Scalar Option", SS_LEFT, x, y + 3, kLabelColumn - 4, 16, kIdLabel);
    edit_ = AddControl(WC_EDITW, L"", ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, right, y, kControlWidth - 18, 20,
                       kIdEdit, WS_EX_CLIENTEDGE);
    CScalarEdit::Attach(edit_);
    // The up-down is created with zero size; UDS_ALIGNRIGHT with UDM_SETBUDDY places it at the
    // edit's right edge, which is why the edit is 18 pixels narrower than kControlWidth.
    upDown_ = AddControl(UPDOWN_CLASSW, L"", UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_NOTHOUSANDS, 0, 0,
                         0, 0, kIdUpDown);
    SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
    // For a drop-down list the height of 200 is the height of the opened list, not of the closed
    // box.
    unitList_ = AddControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, right, y + kRowHeight,
                           kControlWidth, 200, kIdUnits);
    // Minimum, track bar and maximum share the third row, in that order.
    const int trackY = y + 2 * kRowHeight;
    AddControl(WC_STATICW, L"", SS_RIGHT, x, trackY + 7, kLimitWidth, 16, kIdMinimum);
    track_ =
        AddControl(TRACKBAR_CLASSW, L"", TBS_NOTICKS | TBS_BOTH | TBS_TOOLTIPS | WS_TABSTOP,
                   x + kLimitWidth + kLimitGap, trackY, kHolderWidth - 2 * (kLimitWidth + kLimitGap), 30, kIdTrack);
    AddControl(WC_STATICW, L"", SS_LEFT, x + kHolderWidth - kLimitWidth, trackY + 7, kLimitWidth, 16, kIdMaximum);
    for (uint32_t unit : units_) {
        const char* name = nullptr;
        // A unit without a name is listed by its number. The list keeps the order of units_, so a
        // list index maps back to units_ by position.
        const std::wstring text = option_->GetUnitName(unit, &name) && name ? AnsiToWide(name) : Decimal(int32_t(unit));
        SendMessageW(unitList_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    const uint32_t id = OptionId();
    // These ids get a fixed start unit in the constructor, so their list stays even with a single
    // unit.
    const bool specialUnit = id == kExposure || id == kFrameRate || id == kFramePercent || id == kRateDependent;
    // A list with nothing to choose is left out: no units, or one unit of an ordinary option.
    if (units_.empty() || (units_.size() == 1 && !specialUnit)) ShowWindow(unitList_, SW_HIDE);
    SetWindowTextW(Control(kIdLabel), DisplayName(option_->AsOption(), L"Scalar Option").c_str());
    // Fills in range, limits, unit selection and value.
    UpdateControls();
}

// The track bar runs either over the range itself or, when IsContinuousRange says no, over indices
// into entries_, a value list TrackValueList builds from the maximum and the bar's pixel width.
// With five entries the bar runs 0..4 and position 2 stands for entries_[2].
void scalar_option_holder::SetupRange() {
    int32_t minimum = 0, maximum = 0;
    option_->GetRange(unit_, &minimum, &maximum);
    minimum_ = minimum;
    maximum_ = maximum;
    listRange_ = !IsContinuousRange(minimum_, maximum_);
    if (listRange_) {
        RECT bar{};
        GetWindowRect(track_, &bar);
        entries_ = TrackValueList(maximum_, bar.right - bar.left);
        SendMessageW(track_, TBM_SETRANGEMIN, FALSE, 0);
        // An empty list gives a range of 0..0; only the second message redraws.
        SendMessageW(track_, TBM_SETRANGEMAX, TRUE, entries_.empty() ? 0 : LPARAM(entries_.size() - 1));
    } else {
        entries_.clear();
        SendMessageW(track_, TBM_SETRANGEMIN, FALSE, LPARAM(minimum_));
        SendMessageW(track_, TBM_SETRANGEMAX, TRUE, LPARAM(maximum_));
    }
    // Each arrow key or page click moves one position, which in list mode is one entry.
    SendMessageW(track_, TBM_SETLINESIZE, 0, 1);
    SendMessageW(track_, TBM_SETPAGESIZE, 0, 1);
    // The up-down edits values, not bar positions, so it always gets the real limits.
    SendMessageW(upDown_, UDM_SETRANGE32, WPARAM(minimum_), LPARAM(maximum_));
    SetWindowTextW(Control(kIdMinimum), Decimal(minimum_).c_str());
    SetWindowTextW(Control(kIdMaximum), Decimal(maximum_).c_str());
    const auto found = std::find(units_.begin(), units_.end(), unit_);
    // With unit_ not in units_, index -1 clears the selection.
    SendMessageW(unitList_, CB_SETCURSEL, found == units_.end() ? WPARAM(-1) : WPARAM(found - units_.begin()), 0);
}

void scalar_option_holder::ShowValue() {
    SendMessageW(upDown_, UDM_SETPOS32, 0, LPARAM(value_));
    SetWindowTextW(edit_, Decimal(value_).c_str());
    // Clearing the modify flag keeps the text set here from being taken as typing by the
    // kill-focus check in OnCommand.
    SendMessageW(edit_, EM_SETMODIFY, FALSE, 0);
    // In list mode TrackPositionOf maps the value to an index of entries_.
    const LPARAM position = listRange_ ? LPARAM(TrackPositionOf(entries_, value_)) : LPARAM(value_);
    SendMessageW(track_, TBM_SETPOS, TRUE, position);
}

void scalar_option_holder::UpdateControls() {
    // In ApplyAtOnce mode the camera's value is read first; in the other mode value_ holds the
    // pending edit and must not be overwritten.
    if (applyMode_ == ApplyAtOnce) option_->GetValue(unit_, &value_);
    SetupRange();
    ShowValue();
}

void scalar_option_holder::Apply() {
    // Without the camera lock nothing is sent and value_ stays pending.
    if (!LockCamera()) return;
    option_->SetValue(unit_, value_);
    UnlockCamera();
}

// Only value_ is refreshed; the controls change when UpdateControls runs, as the pane does for
// every holder after a change notice.
void scalar_option_holder::Reread() { option_->GetValue(unit_, &value_); }

// With step true the value is a delta for StepValue, otherwise an absolute value for SetValue. On
// a failed lock the controls fall back to the camera's value so they never show a value that was
// not sent.
void scalar_option_holder::SetOption(int32_t value, bool step) {
    if (!LockCamera()) {
        UpdateControls();
        return;
    }
    if (step)
        option_->StepValue(unit_, value);
    else
        option_->SetValue(unit_, value);
    UnlockCamera();
    PostChanged(OptionId());
}

void scalar_option_holder::Commit() {
    wchar_t text[261] = {};
    GetWindowTextW(edit_, text, 261);
    const std::string typed = WideToAnsi(text);
    // The typed text is parsed and bounded by minimum_ and maximum_; when TakenAsTyped finds the
    // result differs from the text, a note with the text, both limits and the value taken goes to
    // the top-level window.
    const int32_t value = int32_t(ParseClamped(typed, minimum_, maximum_));
    // A value other than the one typed is never taken silently.
    if (!TakenAsTyped(typed, value)) {
        const std::wstring note =
            FillIn(LoadText(IDS_VALUE_TAKEN),
                   {text, std::to_wstring(minimum_), std::to_wstring(maximum_), std::to_wstring(value)});
        // SendMessageW returns only after the note is handled, so the local string outlives its
        // use.
        SendMessageW(GetAncestor(edit_, GA_ROOT), UWM_STATUS_NOTE, 0, reinterpret_cast<LPARAM>(note.c_str()));
    }
    if (applyMode_ == ApplyAtOnce) {
        SetOption(value, false);
        return;
    }
    // In the other mode the bounded value replaces the typed text in all controls.
    value_ = value;
    ShowValue();
}

void scalar_option_holder::OnCommand(UINT code, UINT id, HWND control) {
    // After the commit the modify flag is cleared so the loss of focus that may follow does not
    // commit the same text again.
    if (control == edit_ && id == 1 && code == 0) {  // Enter in the edit
        Commit();
        SendMessageW(edit_, EM_SETMODIFY, FALSE, 0);
    } else if (control == edit_ && code == EN_KILLFOCUS) {
        // Losing the focus commits only when the text was typed since the last show or commit.
        if (SendMessageW(edit_, EM_GETMODIFY, 0, 0)) {
            SendMessageW(edit_, EM_SETMODIFY, FALSE, 0);
            Commit();
        }
    } else if (control == unitList_ && code == CBN_SELCHANGE) {
        const LRESULT index = SendMessageW(unitList_, CB_GETCURSEL, 0, 0);
        // No selection gives -1; that and any index past units_ are ignored.
        if (index < 0 || size_t(index) >= units_.size()) return;
        unit_ = units_[size_t(index)];
        // The value is read in the new unit here because UpdateControls rereads only in
        // ApplyAtOnce mode; any pending value is replaced.
        option_->GetValue(unit_, &value_);
        UpdateControls();
    }
}

LRESULT scalar_option_holder::OnNotify(NMHDR* header) {
    if (header->hwndFrom != upDown_ || header->code != UDN_DELTAPOS) return 0;
    const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
    if (applyMode_ == ApplyAtOnce) {
        // The arrow's delta is handed to the camera as a step, so the option applies its own
        // stepping.
        SetOption(delta, true);
    } else {
        // The sum is taken in 64 bits before bounding: 995 + 10 with maximum 1000 gives 1000.
        value_ = int32_t(std::clamp<int64_t>(int64_t(value_) + delta, minimum_, maximum_));
        ShowValue();
    }
    // A nonzero result also cancels the up-down's own position change.
    return 1;  // the holder shows the new value itself
}

void scalar_option_holder::OnHScroll(UINT code, HWND control) {
    // Line, page and end keys and the thumb's release act; moves during a drag (TB_THUMBTRACK) and
    // TB_ENDTRACK, above TB_BOTTOM, do not.
    if (control != track_ || code > TB_BOTTOM || code == TB_THUMBTRACK) return;
    const LRESULT position = SendMessageW(track_, TBM_GETPOS, 0, 0);
    int32_t value = int32_t(position);
    if (listRange_) {
        if (position < 0 || size_t(position) >= entries_.size()) return;
        value = int32_t(entries_[size_t(position)]);
    }
    if (applyMode_ == ApplyAtOnce) {
        // In list mode the difference from value_ goes as a step, so value_ 100 and entry 200 send
        // a step of 100; otherwise the position is the value itself.
        if (listRange_)
            SetOption(value - value_, true);
        else
            SetOption(value, false);
        return;
    }
    // ShowValue is not used here, so the bar is not moved back; only the up-down and edit follow
    // it.
    value_ = value;
    SendMessageW(upDown_, UDM_SETPOS32, 0, LPARAM(value_));
    SetWindowTextW(edit_, Decimal(value_).c_str());
}

void scalar_option_holder::ReadProfile(const std::wstring& path) {
    const uint32_t shownUnit = unit_;
    // The profile may change both value_ and unit_.
    Settings::ReadScalarOption(option_, value_, unit_, path);
    // A unit the list does not hold cannot be shown: the value is taken in the unit shown.
    if (std::find(units_.begin(), units_.end(), unit_) == units_.end()) {
        // For a unit the list lacks, the camera's current value in the shown unit replaces the
        // stored one; when that read fails the stored number is kept under the shown unit.
        int32_t converted = value_;
        if (!option_->GetValue(shownUnit, &converted)) converted = value_;
        unit_ = shownUnit;
        value_ = converted;
    }
    int32_t minimum = 0, maximum = 0;
    // Bounding happens only for a range that was read and is ordered, since std::clamp requires
    // minimum <= maximum.
    if (option_->GetRange(unit_, &minimum, &maximum) && minimum <= maximum)
        value_ = std::clamp(value_, minimum, maximum);
    Apply();
    // In ApplyAtOnce mode value_ is reread so it holds what the camera accepted.
    if (applyMode_ == ApplyAtOnce) option_->GetValue(unit_, &value_);
}

void scalar_option_holder::WriteProfile(const std::wstring& path) {
    // In ApplyAtOnce mode the camera's value is saved; otherwise the pending value.
    if (applyMode_ == ApplyAtOnce) option_->GetValue(unit_, &value_);
    Settings::WriteScalarOption(option_, value_, unit_, path);
}

}  // namespace AppGui::Options
