#pragma once
// Option holders: each owns the controls of one camera option (or of one of
// the program's own settings) inside the options pane, shows its value,
// sends edits to the camera and reads and writes its own profile section.
// This header has the base class, the control ids and what the kinds share;
// each kind of holder has its own header beside it.
//
// Apply mode 0 sends every change to the camera at once; apply mode 1 only
// keeps the value in the holder until Apply() sends it as a whole.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Lib3Wrapper/OvTypeLib/IOvOption.h"
#include "Lib3Wrapper/OvTypeLib/IOvSystem.h"

namespace AppGui::Options {

namespace OvTypeLib = DllModule::Lib3Wrapper::OvTypeLib;

constexpr int kHolderWidth = 356;
constexpr int kRowHeight = 22;
// A holder's row: the name in the label column, the value's controls in the
// control column. Every holder uses the same columns, so that the pane's rows
// line up, and both are wide enough for the longest names and value texts.
constexpr int kLabelColumn = 136;
constexpr int kControlWidth = kHolderWidth - kLabelColumn;

// Control ids inside a holder.
enum : int {
    kIdRectX = 1001,
    kIdRectY = 1002,
    kIdRectW = 1003,
    kIdRectH = 1004,
    kIdRectApply = 1005,
    kIdRectCentre = 1006,
    kIdList = 1011,
    kIdLabel = 1012,
    kIdMinimum = 1013,
    kIdMaximum = 1014,
    kIdTrack = 1015,
    kIdUpDown = 1016,
    kIdEdit = 1017,
    kIdUnits = 1018,
    kIdModeInternal = 1122,
    kIdModeSoftware = 1123,
    kIdModeExternal = 1124,
    kIdModeBlocking = 1125,
};

enum ApplyMode : int { ApplyAtOnce = 0, ApplyAsWhole = 1 };

// What a holder shows: a camera option of one kind, or one of the program's
// own settings. The numbers are those the kinds have always carried.
enum class HolderKind : int { Own = -1, Scalar = 0, Enum = 1, Rect = 2 };

class option_holder {
public:
    option_holder(HWND pane, int applyMode, OvTypeLib::IOvSystem* system)
        : pane_(pane), applyMode_(applyMode), system_(system) {}
    virtual ~option_holder() = default;
    option_holder(const option_holder&) = delete;
    option_holder& operator=(const option_holder&) = delete;

    virtual bool OwnsControl(HWND control) const;
    virtual RECT PreferredSize() const = 0;
    virtual HolderKind Kind() const = 0;
    virtual HWND MainControl() const;
    virtual void UpdateControls() = 0;
    virtual void Apply() = 0;
    virtual void Reread() = 0;
    virtual void OnCommand(UINT code, UINT id, HWND control) {}
    virtual LRESULT OnNotify(NMHDR* header) { return 0; }
    virtual void OnHScroll(UINT code, HWND control) {}
    virtual void DestroyControls();
    virtual void ReadProfile(const std::wstring& path) = 0;
    virtual void WriteProfile(const std::wstring& path) = 0;
    // Holders of several rows of controls (rect, scalar, work mode).
    virtual bool MultiRow() const = 0;

    // Creates the controls with the holder's top left corner at (x, y) of the
    // pane and shows the value.
    virtual void CreateControls(int x, int y) = 0;
    // The camera option's id, 0 for the program's own settings.
    virtual uint32_t OptionId() const { return 0; }

    int ApplyModeOf() const { return applyMode_; }
    void Enable(bool on);
    HWND Control(int id) const;

protected:
    HWND AddControl(const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y, int width, int height,
                    int id, DWORD exStyle = 0);
    void PostChanged(uint32_t id) const;
    bool LockCamera() const;
    void UnlockCamera() const;

    HWND pane_;
    int applyMode_;
    OvTypeLib::IOvSystem* system_;
    std::vector<HWND> controls_;
    bool enabled_ = true;
};

// ---- shared by the holders of camera options ----

std::wstring Decimal(int64_t value);

// The option's display name; an option that exists several times (another
// index than 0) carries its index, so that two such labels differ.
std::wstring DisplayName(OvTypeLib::IOvOption* option, const wchar_t* fallback);

}  // namespace AppGui::Options
