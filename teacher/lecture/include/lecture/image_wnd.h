#pragma once
// The image viewer (skin lectern/ImageWnd.xml), a full-screen child of the
// lecture window, with its four pop-ups: the control bar (list, turns,
// zoom), the previous and next side buttons and the thumbnail list. The
// picture is the background of "ImageLayout"; the input layer
// (CImageDialog, in the "WndImageDorided" place) lies over it; a GIF plays
// in the browser of "GifActiveXUI". Its logic is ImageViewerLogic.
//
// UI thread only.

#include <memory>
#include <string>

#include "lecture/content_viewer.h"
#include "lecture/image_viewer_logic.h"
#include "platform/browser/browser.h"
#include "platform/ui/ui.h"
#include "platform/ui/wnd_ui.h"
#include "shell/image_dialog.h"

namespace lectern {

class CImageWnd;

// The list button's three pictures: the list open, or closed.
void SetListButtonImages(crest::ui::Control* button, bool open);

// The options of the GIF browser for colour theme `theme`: no scroll bars,
// no context menu, the page's own keys swallowed, drops ignored, and the
// theme's host style sheet; pages in the safe form.
crest::browser::PageOptions GifPageOptions(const std::string& theme);

class CImageCtrlWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CImageCtrlWnd(CImageWnd& viewer) : viewer_(viewer) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // A touch reached the bar since the list last read it.
    bool touched = false;

  private:
    void OnTouch(const crest::ui::TouchEventInfo&) override { touched = true; }
    void Turn(crest::ui::NotifyMsg& msg, const std::string& direction);

    CImageWnd& viewer_;
};

class CImageLeftWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CImageLeftWnd(CImageWnd& viewer) : viewer_(viewer) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    CImageWnd& viewer_;
};

class CImageRightWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CImageRightWnd(CImageWnd& viewer) : viewer_(viewer) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    CImageWnd& viewer_;
};

class CImageListWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CImageListWnd(CImageWnd& viewer) : viewer_(viewer) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // One thumbnail button a picture; the width the list needs.
    int FillImageList();

  private:
    void OnClick(crest::ui::NotifyMsg& msg);
    bool OnLButtonDown(QPoint pt) override;

    CImageWnd& viewer_;
    crest::ui::Container* lay_ = nullptr;
};

class CImageWnd : public crest::ui::SkinnedWindow,
                  public ImageViewer,
                  private ImageView,
                  private ZoomableViewer {
  public:
    CImageWnd(LectureContext& lecture, std::string path);
    ~CImageWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // Makes the window, a child of the lecture window; false when it could not be made.
    bool CreateIn(crest::win::Hwnd parent);

    ImageViewerLogic& Logic() { return logic_; }
    LectureContext& Lecture() { return lecture_; }
    void ToggleImageList();
    CImageCtrlWnd* ControlBar() const;
    CImageLeftWnd* PreviousWindow() const;
    CImageRightWnd* NextWindow() const;
    CImageDialog& Surface() { return surface_; }
    crest::browser::Browser* GifBrowser() const { return gif_browser_.get(); }

    // ContentViewer
    crest::win::Hwnd Window() const override { return GetHWND(); }
    void Show(const std::string& path) override;
    void Hide() override { logic_.HideViewer(); }
    void Close() override;
    void ShowViewer() override { logic_.ShowViewer(); }

  private:
    void InitWindow() override;
    void OnDestroy() override;
    crest::ui::HitArea HitTest(QPoint) override { return crest::ui::HitArea::kCaption; }

    // ImageView
    void SelectTab(int tab) override;
    void ShowControlBar(bool show) override;
    void ShowViewer(bool show) override { ShowWindow(show); }
    void PlaceViewer(const Rect& rect) override;
    void ResizeViewer(int width, int height) override;
    void ShowGif(const std::string& path) override;
    void SetPicture(const std::string& file, int w, int h, const Rect& dest) override;
    void ForgetPicture(const std::string& file) override { ForgetImage(file); }
    void PlaceInputLayer(const Rect& rect) override;
    void SetSideButtons(const SideButtons& buttons) override;
    void ShowSideWindows(bool show) override;
    void HideImageList() override;

    // ZoomableViewer
    double Zoom() const override { return logic_.Zoom(); }
    double MinZoom() const override { return logic_.FitZoom(); }
    double MaxZoom() const override { return ImageViewerLogic::kLargestZoom; }
    void StoreZoom(double zoom) override { logic_.StoreZoom(zoom); }
    void ZoomIn(double step) override { logic_.ZoomIn(step); }
    void ZoomOut(double step) override { logic_.ZoomOut(step); }
    void ShowImage(bool first) override { logic_.ShowImage(first); }
    crest::win::Hwnd ViewerWindow() const override { return GetHWND(); }

    LectureContext& lecture_;
    ImageViewerLogic logic_;
    CImageDialog surface_;
    crest::ui::TabLayout* tab_ = nullptr;
    crest::ui::Control* main_layout_ = nullptr;
    crest::ui::Control* image_layout_ = nullptr;
    crest::ui::WndHost* gif_host_ = nullptr;
    crest::ui::CWndUI* surface_host_ = nullptr;
    std::shared_ptr<crest::browser::Browser> gif_browser_;
    crest::win::Hwnd ctrl_ = 0, left_ = 0, right_ = 0;
};

}  // namespace lectern
