#pragma once
// The document viewer (skin lectern/DocumentWnd2.xml): a child of the
// lecture window holding an embedded browser for web pages, PDF, text and
// documents converted to HTML. The browser is made W + 17 wide, so that its
// vertical scroll bar lies outside the window once the window takes the
// content area, (0, 65) W x (H - 130). Hidden, the window shrinks to
// nothing and the page keeps its state. Its zoom is DocumentZoom's.
//
// The pages come from U disks and the platform's libraries as well as from
// the converter: they are shown in the browser's safe form (no page
// scripts, no network, no reading of other local files, no links followed,
// no new windows or downloads), with "GB2312" for pages that name no
// encoding.

#include <memory>
#include <string>

#include "lecture/content_viewer.h"
#include "lecture/document_zoom.h"
#include "platform/browser/browser.h"
#include "platform/ui/ui.h"

namespace lectern {

class CDocumentWnd : public crest::ui::SkinnedWindow, public DocumentViewer {
  public:
    explicit CDocumentWnd(std::string path);
    ~CDocumentWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // The options the document's pages are held to.
    static crest::browser::PageOptions PageOptions();

    // Makes the window, a child of `parent`; false when it could not be made.
    bool CreateIn(crest::win::Hwnd parent);
    void DetectDocumentType() { doc_type_ = lectern::DetectDocumentType(path_); }
    // Creates the browser on the document and starts the zoom timer for
    // documents that are not web pages. False when no browser could be made.
    bool OpenDocument();
    // The window at (0, 65), W x (H - 130), shown.
    void PlaceInContentArea();
    // Ctrl with the wheel, over the window or the page.
    void OnCtrlWheel(int delta);

    const std::string& DocType() const { return doc_type_; }
    const DocumentZoom& Zoom() const { return zoom_; }
    crest::browser::Browser* Browser() const { return browser_.get(); }

    // ContentViewer
    crest::win::Hwnd Window() const override { return GetHWND(); }
    void Show(const std::string& path) override { PlaceInContentArea(); }
    void Hide() override;
    void Close() override;
    void Reload() override;

  private:
    void OnTimer(crest::win::TimerId id) override;
    bool OnMouse(const crest::ui::MouseInput& e) override;
    void ApplyZoom();

    std::string path_;
    std::string doc_type_;
    DocumentZoom zoom_;
    std::shared_ptr<crest::browser::Browser> browser_;
    crest::ui::WndHost* host_ = nullptr;
};

}  // namespace lectern
