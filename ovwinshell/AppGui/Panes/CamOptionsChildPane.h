#pragma once
// The camera options pane on the left of the main window: one group of
// controls per option of the open camera (option holders, stacked from the
// top), and the program's own settings of a ZEL camera (work mode, digital
// gain, binning). A holder posts UWM_OPTION_CHANGED when the user changed
// its option; the pane updates its holders and tells the session's listeners.
#include <memory>
#include <string>
#include <vector>

#include "AppGui/Framework/DialogMessageFilter.h"
#include "AppGui/Framework/Window.h"
#include "AppGui/Options/OptionHolder.h"

namespace Render {
class PrivateRenderer;
}

namespace AppGui {

class CameraSession;

class CamOptionsChildPane : public Window {
public:
    CamOptionsChildPane(CameraSession& session, Render::PrivateRenderer& renderer)
        : session_(session), renderer_(renderer) {}
    ~CamOptionsChildPane() override;

    // A holder for each option of the open camera, with the camera's values
    // (Build) or with the profile's, which are written to the camera (Load).
    void Build() { Build(nullptr); }
    void Load(const std::wstring& profile) { Build(profile.c_str()); }
    // Each holder writes its profile section.
    void Save(const std::wstring& profile);
    // Each holder sends its value to the camera again.
    void Reapply();
    // Sizes the pane to its holders and lets its scrolling host lay out again.
    void Fit();

    // The width of the pane's content window, which sets the left pane's width.
    int ContentWidth() const;

    const std::vector<std::unique_ptr<Options::option_holder>>& Holders() const { return holders_; }
    // The holder bound to an option id (the first), or null.
    Options::option_holder* HolderOf(uint32_t optionId) const;
    Options::option_holder* HolderOwning(HWND control) const;
    int LayoutBottom() const { return bottom_; }
    int LayoutRight() const { return right_; }

protected:
    WindowClassInfo ClassInfo() const override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Build(const wchar_t* profile);
    void BuildVext(const wchar_t* profile);
    void BuildZel(const wchar_t* profile);
    Options::option_holder* Place(std::unique_ptr<Options::option_holder> holder, const wchar_t* profile);
    void DestroyHolders();
    void OptionChanged(uint32_t id);

    CameraSession& session_;
    Render::PrivateRenderer& renderer_;
    std::vector<std::unique_ptr<Options::option_holder>> holders_;
    int x_ = 8;
    int y_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    bool vext_ = false;
    Options::option_holder* exposure_ = nullptr;                              // VEXT
    Options::option_holder* vextRect_ = nullptr;                              // VEXT
    Options::option_holder* workMode_ = nullptr;                              // ZEL
    Options::option_holder* frameRect_ = nullptr;                             // ZEL
    DllModule::Lib3Wrapper::OvTypeLib::IOvEnumOption* dataFormat_ = nullptr;  // ZEL
    Glob::CIsDialogMessageFilter filter_;
};

}  // namespace AppGui
