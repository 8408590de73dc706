/*
 * Builds and runs the options pane. Build destroys any holders, gets the option system from the
 * session and fills the pane through BuildVext or BuildZel, with Place stacking each holder below
 * the last. WM_COMMAND, WM_NOTIFY and WM_HSCROLL go to the holder owning the sending control. On
 * UWM_OPTION_CHANGED the pane fixes up dependent holders, tells the session and refreshes every
 * holder. The raw pointers kept for these dependencies point into holders_ and are cleared
 * whenever holders_ is.
 */
#include "CamOptionsChildPane.h"

#include <algorithm>

#include "AppGui/AppMessages.h"
#include "AppGui/CameraSession.h"
#include "AppGui/Framework/MyMessageLoop.h"
#include "AppGui/Options/BinningOption.h"
#include "AppGui/Options/DigAmplifyOption.h"
#include "AppGui/Options/EnumOptionHolder.h"
#include "AppGui/Options/RectOptionHolder.h"
#include "AppGui/Options/ScalarOptionHolder.h"
#include "AppGui/Options/WorkModeOption.h"
#include "Lib3Wrapper/OvTypeLib/IOvEnum.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "Lib3Wrapper/OvTypeLib/OptionLookup.h"

namespace AppGui {

namespace OvTypeLib = DllModule::Lib3Wrapper::OvTypeLib;
using namespace Options;

namespace {

using namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds;
// When the camera offers this option itself, the program's own binning holder is left out.
constexpr uint32_t kBinningOption = 0x40004d;
// Our choices for the two settings the camera may supply: the enum option
// whose value bounds the digital gain and the scalar option (read in unit 5)
// that scales the horizontal centring.
constexpr uint32_t kGainBoundOption = 0x40000b;
constexpr uint32_t kCentringOption = 0x40000c;
// The holder width plus the left margin x_ that Build starts at.
constexpr int kDefaultWidth = 8 + kHolderWidth;
// The ZEL options the pane leaves out.
constexpr uint32_t kZelHiddenOptions[] = {0x40000f, kSyncOutput, 0x400012, 0x400048, 0x400049, 0x40004a, 0x40004b};

bool Contains(std::initializer_list<uint32_t> ids, uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

OvTypeLib::IOvScalarOption* CentringOption(OvTypeLib::IOvSystem* system) {
    OvTypeLib::IOvOption* option = OvTypeLib::FindSystemOption(system, kCentringOption);
    // Null unless the option exists and is scalar; rect holders then get null.
    return option && option->GetKind() == OvTypeLib::OptionKindScalar ? option->AsScalar() : nullptr;
}

}  // namespace

CamOptionsChildPane::~CamOptionsChildPane() { Glob::CMyMessageLoop::Instance().RemoveMessageFilter(&filter_); }

WindowClassInfo CamOptionsChildPane::ClassInfo() const {
    WindowClassInfo info;
    info.name = L"OvCamOptionsPane";
    info.background = SystemColourBrush(COLOR_3DFACE);
    return info;
}

int CamOptionsChildPane::ContentWidth() const {
    RECT rect{};
    // The live window width comes first; without a window or width, the layout's right edge;
    // before any layout, kDefaultWidth.
    if (Handle() && GetWindowRect(Handle(), &rect) && rect.right - rect.left > 0) return rect.right - rect.left;
    return right_ > 0 ? right_ : kDefaultWidth;
}

option_holder* CamOptionsChildPane::HolderOf(uint32_t optionId) const {
    for (const auto& holder : holders_)
        if (holder->OptionId() == optionId) return holder.get();
    return nullptr;
}

option_holder* CamOptionsChildPane::HolderOwning(HWND control) const {
    for (const auto& holder : holders_)
        if (holder->OwnsControl(control)) return holder.get();
    return nullptr;
}

void CamOptionsChildPane::DestroyHolders() {
    // Controls go before their holders are freed; the cached pointers are cleared because they
    // point into holders_.
    for (auto& holder : holders_) holder->DestroyControls();
    holders_.clear();
    exposure_ = vextRect_ = workMode_ = frameRect_ = nullptr;
    dataFormat_ = nullptr;
}

// Controls are created at the current cursor. With a profile, ReadProfile applies the stored value
// to the camera and the controls are refreshed. The next holder starts 4 pixels lower: a holder 80
// high at y_ 0 sets bottom_ to 80 and y_ to 84.
option_holder* CamOptionsChildPane::Place(std::unique_ptr<option_holder> holder, const wchar_t* profile) {
    const RECT size = holder->PreferredSize();
    holder->CreateControls(x_, y_);
    if (profile) {
        holder->ReadProfile(profile);
        holder->UpdateControls();
    }
    right_ = std::max(right_, x_ + int(size.right - size.left));
    bottom_ = y_ + int(size.bottom - size.top);
    y_ = bottom_ + 4;
    holders_.push_back(std::move(holder));
    return holders_.back().get();
}

void CamOptionsChildPane::Build(const wchar_t* profile) {
    DestroyHolders();
    x_ = 8;
    y_ = 0;
    right_ = 0;
    bottom_ = 0;
    OvTypeLib::IOvSystem* system = session_.OpenSystem();
    OvTypeLib::IOvEnum* options = nullptr;
    // Without a system or its option list the pane is disabled and left empty.
    if (!system || !system->GetOptions(&options) || !options) {
        EnableWindow(Handle(), FALSE);
        return;
    }
    EnableWindow(Handle(), TRUE);
    // OptionChanged later needs to know which branch built the holders.
    vext_ = session_.IsVext();
    if (vext_)
        BuildVext(profile);
    else
        BuildZel(profile);
}

void CamOptionsChildPane::BuildVext(const wchar_t* profile) {
    OvTypeLib::IOvSystem* system = session_.OpenSystem();
    OvTypeLib::IOvScalarOption* centring = CentringOption(system);
    // The frame-rate holder is placed first, and the option is written once before its holder
    // reads the value.
    if (OvTypeLib::IOvOption* rate = OvTypeLib::FindSystemOption(system, kFrameRate, 0); rate && rate->AsScalar()) {
        rate->AsScalar()->SetValue(31, 100);
        auto holder = std::make_unique<scalar_option_holder>(Handle(), ApplyAtOnce, system, rate->AsScalar(), true);
        if (holder->HasRange()) Place(std::move(holder), profile);
    }
    // kFrameRate is in neither list below, so it is not placed a second time.
    OvTypeLib::ForEachOption(system, [&](OvTypeLib::IOvOption* option) {
        const uint32_t id = option->GetId();
        switch (option->GetKind()) {
            case OvTypeLib::OptionKindScalar: {
                int mode = -1;
                // Only listed scalar ids get holders; kFramePosition and kFramePercent wait for
                // Apply, and the others are skipped.
                if (Contains({kExposure, kRegion, kVextGain, kPretrigger, kRateDependent, kVextExtraScalar}, id))
                    mode = ApplyAtOnce;
                else if (Contains({kFramePosition, kFramePercent}, id))
                    mode = ApplyAsWhole;
                if (mode < 0) break;
                auto holder = std::make_unique<scalar_option_holder>(Handle(), mode, system, option->AsScalar(), true);
                if (!holder->HasRange()) break;
                option_holder* placed = Place(std::move(holder), profile);
                // exposure_ and vextRect_ are kept so OptionChanged can reread them.
                if (id == kExposure) exposure_ = placed;
                break;
            }
            case OvTypeLib::OptionKindEnum:
                // The sync output and enums with at most one value get no holder.
                if (id == kSyncOutput || enum_option_holder::ValueCount(option->AsEnum()) <= 1) break;
                Place(std::make_unique<enum_option_holder>(Handle(), ApplyAsWhole, system, option->AsEnum(), renderer_),
                      profile);
                break;
            case OvTypeLib::OptionKindRect: {
                option_holder* placed = Place(
                    std::make_unique<rect_option_holder>(Handle(), ApplyAtOnce, system, option->AsRect(), centring),
                    profile);
                if (id == kRegion) vextRect_ = placed;
                break;
            }
            default:
                break;
        }
    });
}

void CamOptionsChildPane::BuildZel(const wchar_t* profile) {
    OvTypeLib::IOvSystem* system = session_.OpenSystem();
    OvTypeLib::IOvScalarOption* centring = CentringOption(system);
    OvTypeLib::IOvEnumOption* sync = nullptr;
    {
        // The work-mode holder is placed only when a sync option exists; otherwise it is freed at
        // the end of this block.
        auto holder = std::make_unique<workmode_option>(Handle(), system, renderer_);
        sync = holder->Option();
        if (sync) workMode_ = Place(std::move(holder), profile);
    }
    OvTypeLib::ForEachOption(system, [&](OvTypeLib::IOvOption* option) {
        const uint32_t id = option->GetId();
        if (std::find(std::begin(kZelHiddenOptions), std::end(kZelHiddenOptions), id) != std::end(kZelHiddenOptions))
            return;
        switch (option->GetKind()) {
            case OvTypeLib::OptionKindScalar: {
                auto holder =
                    std::make_unique<scalar_option_holder>(Handle(), ApplyAtOnce, system, option->AsScalar(), false);
                if (holder->HasRange()) Place(std::move(holder), profile);
                break;
            }
            case OvTypeLib::OptionKindEnum:
                // Only the data-format option at index 0 is kept, and before the skip check, so it
                // is kept even if it gets no holder.
                if (id == kDataFormat && option->GetIndex() == 0) dataFormat_ = option->AsEnum();
                // The sync option is shown by the work-mode radios, so it gets no enum holder.
                if (option->AsEnum() == sync || enum_option_holder::ValueCount(option->AsEnum()) <= 1) break;
                Place(std::make_unique<enum_option_holder>(Handle(), ApplyAtOnce, system, option->AsEnum(), renderer_),
                      profile);
                break;
            case OvTypeLib::OptionKindRect: {
                option_holder* placed = Place(
                    std::make_unique<rect_option_holder>(Handle(), ApplyAtOnce, system, option->AsRect(), centring),
                    profile);
                // Only the first region rect is kept for the data-format rule.
                if (id == kRegion && !frameRect_) frameRect_ = placed;
                break;
            }
            default:
                break;
        }
    });
    OvTypeLib::IOvOption* bound = OvTypeLib::FindSystemOption(system, kGainBoundOption);
    // The gain holder gets the bounding enum, or null when that option is missing or not an enum.
    Place(std::make_unique<dig_amplify_option>(
              Handle(), system, bound && bound->GetKind() == OvTypeLib::OptionKindEnum ? bound->AsEnum() : nullptr,
              renderer_),
          profile);
    if (!OvTypeLib::FindSystemOption(system, kBinningOption))
        Place(std::make_unique<binning_option>(Handle(), system, renderer_), profile);
}

void CamOptionsChildPane::Fit() {
    // The pane gets a 4-pixel bottom margin; the parent gets WM_SIZE with its own client size so
    // it lays out again.
    SetWindowPos(Handle(), nullptr, 0, 0, right_, bottom_ + 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (HWND parent = GetParent(Handle())) {
        RECT client{};
        GetClientRect(parent, &client);
        SendMessageW(parent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
}

void CamOptionsChildPane::Save(const std::wstring& profile) {
    for (auto& holder : holders_) holder->WriteProfile(profile);
}

void CamOptionsChildPane::Reapply() {
    for (auto& holder : holders_) holder->Apply();
}

// For vext a frame-rate or kRateDependent change makes exposure and region reread; the
// UpdateControls loop in UWM_OPTION_CHANGED redraws them. Otherwise a switch to kDataFormat8Bit
// rereads the frame rect, shows it, writes it back and disables it; any other format enables it.
void CamOptionsChildPane::OptionChanged(uint32_t id) {
    if (vext_) {
        if (id == kFrameRate || id == kRateDependent) {
            if (exposure_) exposure_->Reread();
            if (vextRect_) vextRect_->Reread();
        }
    } else if (id == kDataFormat && frameRect_ && dataFormat_) {
        int32_t format = 0;
        dataFormat_->GetValue(&format);
        if (format == kDataFormat8Bit) {
            frameRect_->Reread();
            frameRect_->UpdateControls();
            frameRect_->Apply();
            frameRect_->Enable(false);
        } else {
            frameRect_->Enable(true);
        }
    }
}

bool CamOptionsChildPane::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_CREATE:
            // The filter is tied to this window and registered with the message loop for as long
            // as the window exists.
            filter_.SetWindow(Handle());
            Glob::CMyMessageLoop::Instance().AddMessageFilter(&filter_);
            result = 0;
            return true;
        case WM_DESTROY:
            Glob::CMyMessageLoop::Instance().RemoveMessageFilter(&filter_);
            DestroyHolders();
            result = 0;
            return true;
        case UWM_OPTION_CHANGED: {
            // Dependent holders are fixed first, then the session's listeners are told, then every
            // holder redraws.
            OptionChanged(uint32_t(lParam));
            session_.NotifyOptionChanged(uint32_t(lParam));
            for (auto& holder : holders_) holder->UpdateControls();
            result = 0;
            return true;
        }
        case WM_COMMAND:
            // lParam is the sending control; menu and accelerator commands carry none and reach no
            // holder.
            if (option_holder* holder = HolderOwning(reinterpret_cast<HWND>(lParam)))
                holder->OnCommand(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
            result = 0;
            return true;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            option_holder* holder = header ? HolderOwning(header->hwndFrom) : nullptr;
            // The holder's result is returned, such as the scalar holder's 1 that cancels an
            // up-down's own change.
            result = holder ? holder->OnNotify(header) : 0;
            return true;
        }
        case WM_HSCROLL:
            // The track bar sends its handle in lParam.
            if (option_holder* holder = HolderOwning(reinterpret_cast<HWND>(lParam)))
                holder->OnHScroll(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
            result = 0;
            return true;
        default:
            break;
    }
    return Window::ProcessMessage(message, wParam, lParam, result);
}

}  // namespace AppGui
