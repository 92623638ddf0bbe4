#pragma once
// DigitalResourceWnd: the digital resource library (modal, "material.xml",
// heading "数字化资源库", Source "4"). The platform names the library's
// address (sub-system "A00"); the FTP-account component "Lookwell" of the
// program folder gives its FTP account; the library's browsing pane
// "LookwellPane" is made through the component runtime and covers the left
// side at (0, 48), 590 x 446. The pane's notices (kWmCopyData, from the
// pane's own window only) choose, drop and preview resources; a row's
// "delete" and "clear" tell the pane by its removal message. A preview
// fetches the resource by FTP into the temp folder. "beginclass" hands the
// choice to SelectedMaterials. Without the library the prompt
// "数字化资源库未安转！" shows and the window closes.

#include <memory>
#include <string>
#include <vector>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/material_picker_wnd.h"
#include "deskpanel/module_state.h"

namespace crest::com {
class ControlSite;
class DispatchObject;
}  // namespace crest::com

namespace deskpanel {

class DigitalResourceWnd : public MaterialPickerWnd {
  public:
    DigitalResourceWnd(LecternInterface& module, std::string platformIp, std::string platformPort);
    ~DigitalResourceWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // What the tests look at.
    const std::string& libraryAddress() const { return libraryAddress_; }
    crest::win::Hwnd paneWindow() const { return paneWindow_; }
    crest::com::DispatchObject* pane() const { return pane_.get(); }

  protected:
    std::string TitleText() const override { return "数字化资源库"; }
    std::string RootText() const override { return "数字化资源库 > "; }
    static constexpr crest::ui::ControlName<crest::ui::Button> kRoot{"digitalresource"};
    std::string RootName() const override { return kRoot.name; }
    std::string SourceCode() const override { return "4"; }
    std::string BeginClassLog() const override { return "关闭数字化资源库窗口！"; }
    const char* LogFile() const override { return "DigitalResourceWnd.cpp"; }

    void InitWindow() override;
    void ShowRoot() override {}
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;
    std::string RowIconOfRecord(const FileItem& item) const override;
    void OnRecordRemoved(const FileItem& item) override;
    crest::win::Rect PreviewRect() const override;
    void OnPreview(crest::ui::Control& button) override;
    void OnBeginClass() override;
    void OnCancel() override { Close(1); }
    void OnDestroy() override;

    // A notice of the pane: its number and its text.
    virtual void OnCopyData(std::uintptr_t data, const std::string& text);

  private:
    // The library's address from the platform and its FTP account from
    // Lookwell; false (after the prompt) when the platform knows no library.
    bool LoadFtpSettings();
    // Makes and sites the pane and tells it the library, the notice window
    // and its size.
    void DigitalResourceLibrary();
    // Fetches `remotePath` under `name` into the temp folder, makes its page
    // when it needs one and opens the preview on what there is.
    void Preview(const std::string& name, const std::string& remotePath);

    const std::string platformIp_, platformPort_;
    std::string libraryAddress_;
    DigitalResourceFtpInfo ftp_;
    std::shared_ptr<crest::com::ControlSite> site_;
    std::shared_ptr<crest::com::DispatchObject> pane_;
    crest::win::Hwnd paneWindow_ = 0;     // the pane's window: the only sender of notices
    crest::win::Hwnd removalWindow_ = 0;  // where the removal messages go
};

// The opener of DigitalResource: the window run modally at the request's place.
void RunDigitalResource(const AccountPickerRequest& request, LecternInterface& module);

}  // namespace deskpanel
