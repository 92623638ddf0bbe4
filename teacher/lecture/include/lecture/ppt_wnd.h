#pragma once
// The presentation viewer (skin lectern/PPTWnd.xml): a full-screen child of
// the lecture window into which the presentation engine's show window is
// embedded, and the slide list pop-up (lectern/PPTListWnd.xml) the
// lower-right strip opens. Its logic is PresentationLogic; the engine is
// platform/office's, behind EngineSlideShow.

#include <memory>
#include <string>

#include "lecture/content_viewer.h"
#include "lecture/presentation_logic.h"
#include "platform/ui/ui.h"

namespace lectern {

// The presentation engine of platform/office as the viewer's SlideShow.
std::unique_ptr<SlideShow> MakeEngineSlideShow();

class CPPTWnd : public crest::ui::SkinnedWindow,
                public PresentationViewer,
                private PresentationView {
  public:
    CPPTWnd(LectureContext& lecture, std::unique_ptr<SlideShow> show);
    ~CPPTWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // Makes the window, a child of `parent` (hidden until the show is
    // embedded); false when it could not be made.
    bool CreateIn(crest::win::Hwnd parent);

    PresentationLogic& Logic() { return logic_; }
    SlideShow& Show() { return *show_; }

    // ContentViewer
    crest::win::Hwnd Window() const override { return GetHWND(); }
    void Show(const std::string& path) override { logic_.OpenPresentation(path); }
    void Hide() override;
    void Close() override;
    // PresentationViewer
    bool IsEmbedded() const override { return logic_.IsEmbedded(); }
    void PreviousSlide() override { logic_.PreviousSlide(); }
    void NextSlide() override { logic_.NextSlide(); }
    void Activate() override { logic_.ActivateWindow(); }
    SlideListWindow MakeSlideList(crest::win::Hwnd parent) override;

  private:
    void OnTimer(crest::win::TimerId id) override;
    void OnDestroy() override;

    // PresentationView
    void ShowFullScreen() override;
    void HideWindow() override { ShowWindow(false); }
    void PlaceShowWindow(crest::win::Hwnd show) override;
    void StartTimer() override;
    void StopTimer() override;

    std::unique_ptr<SlideShow> show_;
    PresentationLogic logic_;
};

class CPPTListWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CPPTListWnd(CPPTWnd& viewer) : viewer_(viewer) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // One button a slide; the height the list needs.
    int FillSlideList();

  private:
    void OnClick(crest::ui::NotifyMsg& msg);
    bool OnLButtonDown(QPoint pt) override;

    CPPTWnd& viewer_;
    crest::ui::Container* lay_ = nullptr;
};

}  // namespace lectern
