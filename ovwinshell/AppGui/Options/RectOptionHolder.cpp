/*
 * Shows a camera rectangle option as four number edits with up-down arrows, plus a centring check
 * box and an apply button. The fields x_, y_, width_ and height_ hold the rectangle. They are read
 * from the camera in the constructor, and again on every UpdateControls in apply mode 0. In apply
 * mode 1 they hold what the button last took until Apply sends it. The arrows' ranges come from
 * maxWidth_ and maxHeight_, which TrackMaximum only ever raises.
 */
#include "RectOptionHolder.h"

#include <algorithm>

#include "AppGui/Settings/OptionSections.h"
#include "OptionMath.h"

namespace AppGui::Options {

namespace {

constexpr uint32_t kCentringUnit = 5;

}  // namespace

rect_option_holder::rect_option_holder(HWND pane, int applyMode, OvTypeLib::IOvSystem* system,
                                       OvTypeLib::IOvRectOption* option, OvTypeLib::IOvScalarOption* centring)
    : option_holder(pane, applyMode, system), option_(option), centring_(centring) {
    // The fields hold the camera's rectangle before any control exists.
    Reread();
}

void rect_option_holder::TrackMaximum() {
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (option_->GetMaxRect(&x, &y, &width, &height)) {
        maxWidth_ = std::max(maxWidth_, width);
        maxHeight_ = std::max(maxHeight_, height);
    }
    // The current rectangle's far edges are included, so the arrows' ranges reach the values they
    // are given.
    maxWidth_ = std::max(maxWidth_, x_ + width_);
    maxHeight_ = std::max(maxHeight_, y_ + height_);
}

void rect_option_holder::CreateControls(int x, int y) {
    AddControl(WC_STATICW, L"Rect Option", SS_LEFT, x, y + 3, kLabelColumn - 4, 16, kIdLabel);
    static const wchar_t* const kNames[4] = {L"x", L"y", L"w", L"h"};
    for (int i = 0; i < 4; ++i) {
        // Index i sits in column i % 2 and row i / 2, which puts x and y on the first row and w
        // and h on the second.
        const int left = x + kLabelColumn + (i % 2) * (kControlWidth / 2);
        const int top = y + (i / 2) * kRowHeight;
        AddControl(WC_STATICW, kNames[i], SS_LEFT, left, top + 3, 10, 16, -1);
        HWND edit = AddControl(WC_EDITW, L"", ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, left + 10, top,
                               kControlWidth / 2 - 12, 20, kIdRectX + i, WS_EX_CLIENTEDGE);
        upDowns_[i] = AddControl(UPDOWN_CLASSW, L"", UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_NOTHOUSANDS,
                                 0, 0, 0, 0, -1);
        SendMessageW(upDowns_[i], UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    }
    AddControl(WC_BUTTONW, L"Центрировать", BS_AUTOCHECKBOX | WS_TABSTOP, x, y + 2 * kRowHeight + 2, kLabelColumn - 4,
               20, kIdRectCentre);
    AddControl(WC_BUTTONW, L"Применить", BS_PUSHBUTTON | WS_TABSTOP, x + kLabelColumn, y + 2 * kRowHeight,
               kControlWidth, 22, kIdRectApply);
    SetWindowTextW(Control(kIdLabel), DisplayName(option_->AsOption(), L"Rect Option").c_str());
    UpdateControls();
}

void rect_option_holder::UpdateControls() {
    if (applyMode_ == ApplyAtOnce) Reread();
    TrackMaximum();
    const int32_t values[4] = {x_, y_, width_, height_};
    const int32_t limits[4] = {maxWidth_, maxHeight_, maxWidth_, maxHeight_};
    for (int i = 0; i < 4; ++i) {
        SendMessageW(upDowns_[i], UDM_SETRANGE32, 0, limits[i]);
        SendMessageW(upDowns_[i], UDM_SETPOS32, 0, values[i]);
        SetWindowTextW(Control(kIdRectX + i), Decimal(values[i]).c_str());
    }
    // Setting the edit texts raises EN_CHANGE, which enables the button. It is turned off again
    // here, so it only lights up for the user's own edits.
    EnableWindow(Control(kIdRectApply), FALSE);
}

void rect_option_holder::Apply() {
    if (!LockCamera()) return;
    option_->SetRect(x_, y_, width_, height_);
    UnlockCamera();
}

void rect_option_holder::Reread() { option_->GetRect(&x_, &y_, &width_, &height_); }

void rect_option_holder::ApplyButton() {
    int32_t values[4] = {};
    for (int i = 0; i < 4; ++i) values[i] = int32_t(SendMessageW(upDowns_[i], UDM_GETPOS32, 0, 0));
    if (SendMessageW(Control(kIdRectCentre), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        int32_t k = 1;
        if (!centring_ || !centring_->GetValue(kCentringUnit, &k)) k = 1;
        values[0] = int32_t(CentredOffset(uint32_t(maxWidth_), uint32_t(values[2]), uint32_t(k)));
        // Only x uses the centring factor k: with a maximum width of 1000, width 600 and k 1, x
        // becomes 200.
        values[1] = int32_t(CentredOffset(uint32_t(maxHeight_), uint32_t(values[3])));
    }
    if (applyMode_ == ApplyAtOnce) {
        if (!LockCamera()) {
            // The lock failed: UpdateControls rereads the camera and puts its rectangle back into
            // the edits.
            UpdateControls();
            return;
        }
        option_->SetRect(values[0], values[1], values[2], values[3]);
        UnlockCamera();
    } else {
        x_ = values[0];
        y_ = values[1];
        width_ = values[2];
        height_ = values[3];
    }
    // The pane is told of the change in both modes, even though apply mode 1 has sent nothing to
    // the camera yet.
    PostChanged(OptionId());
    EnableWindow(Control(kIdRectApply), FALSE);
}

void rect_option_holder::OnCommand(UINT code, UINT id, HWND control) {
    if (id >= UINT(kIdRectX) && id <= UINT(kIdRectH) && code == EN_CHANGE) {
        // A disabled holder keeps the button off while its edits change.
        EnableWindow(Control(kIdRectApply), enabled_);
    } else if (id == UINT(kIdRectApply) && code == BN_CLICKED) {
        ApplyButton();
    }
}

void rect_option_holder::ReadProfile(const std::wstring& path) {
    // The read starts from the current rectangle, which ReadRectOption may overwrite.
    Settings::RectValue rect{x_, y_, width_, height_};
    Settings::ReadRectOption(option_, rect, path);
    x_ = rect.x;
    y_ = rect.y;
    width_ = rect.width;
    height_ = rect.height;
    Apply();
}

void rect_option_holder::WriteProfile(const std::wstring& path) {
    // In apply mode 0 the camera holds the rectangle, while in apply mode 1 the fields hold the
    // values still waiting for Apply.
    if (applyMode_ == ApplyAtOnce) Reread();
    Settings::WriteRectOption(option_, Settings::RectValue{x_, y_, width_, height_}, path);
}

}  // namespace AppGui::Options
