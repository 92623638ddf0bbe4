/*
 * Turns a viewer kind and a path into a viewer for the lecture. The factory's switch hands the
 * request to one helper per kind; where the build has the needed engine, the helper creates a
 * window in the lecture's window and passes ownership to the caller. A null result means no viewer
 * could be made, and the reason is not returned. The build switches change the outcome: without
 * the browser engine documents and images give null, while without VLC a video still gives a
 * viewer, one with no window.
 */
#include "lecture/window_viewers.h"

#include <glog/logging.h>

#ifdef LECTERN_HAVE_BROWSER
#include "lecture/document_wnd.h"
#include "lecture/image_wnd.h"
#endif
#include "lecture/lecture_context.h"
#include "lecture/ppt_wnd.h"
#ifdef LECTERN_HAVE_VLC
#include "lecture/video_wnd.h"
#endif
#include "platform/ui/window_owner.h"

namespace lectern {
namespace {

#ifndef LECTERN_HAVE_VLC
// A viewer this build does not have: it keeps the cache's rules for its
// kind and shows nothing.
template <class Base>
class AbsentViewer : public Base {
  public:
    explicit AbsentViewer(const char* what) : what_(what) {}
    crest::win::Hwnd Window() const override { return 0; }
    void Show(const std::string& path) override {
        LOG(INFO) << what_ << " is not part of this build: " << path << " is not shown";
    }
    void Hide() override {}
    void Close() override {}

  private:
    // Only the pointer is kept, so the text must outlive the viewer; a string literal does.
    const char* what_;
};

class AbsentVideo : public AbsentViewer<VideoViewer> {
  public:
    AbsentVideo() : AbsentViewer("The video player") {}
    bool IsPlaying() const override { return false; }
    bool PlayingFlag() const override { return false; }
    void PlayOrPause() override {}
};
#endif

std::unique_ptr<ContentViewer> MakeDocument(LectureContext& lecture, const std::string& path) {
#ifndef LECTERN_HAVE_BROWSER
    LOG(ERROR) << "This build has no browser engine: " << path << " is not shown";
    return nullptr;
#else
    // The window goes with the viewer.
    auto viewer = std::make_unique<crest::ui::Owned<CDocumentWnd>>(path);
    if (!viewer->CreateIn(lecture.Window())) {
        LOG(ERROR) << "DocumentWnd could not be made for " << path;
        return nullptr;
    }
    // The order matters: the type is detected before the document is opened, and the window is
    // placed only once opening succeeded. A failed open returns null, which destroys the viewer
    // made above.
    viewer->DetectDocumentType();
    if (!viewer->OpenDocument()) return nullptr;
    viewer->PlaceInContentArea();
    return viewer;
#endif
}

std::unique_ptr<ContentViewer> MakeVideo(LectureContext& lecture, const std::string& path) {
#ifndef LECTERN_HAVE_VLC
    auto viewer = std::make_unique<AbsentVideo>();
    // Called only for its log line, which names the path. The caller gets a non-null viewer whose
    // Window() is 0 and whose IsPlaying() stays false.
    viewer->Show(path);
    return viewer;
#else
    auto viewer = std::make_unique<crest::ui::Owned<CVideoWnd>>(lecture, path);
    if (!viewer->CreateIn(lecture.Window())) {
        LOG(ERROR) << "VideoWnd could not be made for " << path;
        return nullptr;
    }
    return viewer;
#endif
}

std::unique_ptr<ContentViewer> MakePresentation(LectureContext& lecture, const std::string& path) {
    auto viewer = std::make_unique<crest::ui::Owned<CPPTWnd>>(lecture, MakeEngineSlideShow());
    if (!viewer->CreateIn(lecture.Window())) {
        LOG(ERROR) << "PPTWnd could not be made for " << path;
        return nullptr;
    }
    // The window stays without a show when the deck could not be opened.
    viewer->Logic().OpenPresentation(path);
    return viewer;
}

std::unique_ptr<ContentViewer> MakeImage(LectureContext& lecture, const std::string& path) {
#ifndef LECTERN_HAVE_BROWSER
    LOG(ERROR) << "This build has no browser engine: " << path << " is not shown";
    return nullptr;
#else
    auto viewer = std::make_unique<crest::ui::Owned<CImageWnd>>(lecture, path);
    if (!viewer->CreateIn(lecture.Window())) {
        LOG(ERROR) << "ImageWnd could not be made for " << path;
        return nullptr;
    }
    return viewer;
#endif
}

}  // namespace

std::unique_ptr<ContentViewer> WindowViewerFactory::MakeViewer(LectureContext& lecture,
                                                               ViewerKind kind,
                                                               const std::string& path) {
    switch (kind) {
        case ViewerKind::kDocument:
            return MakeDocument(lecture, path);
        case ViewerKind::kPresentation:
            return MakePresentation(lecture, path);
        case ViewerKind::kVideo:
            return MakeVideo(lecture, path);
        case ViewerKind::kImage:
            return MakeImage(lecture, path);
    }
    // Reached only by a value outside the four kinds. With no default case, compilers can warn
    // when a new kind is not handled here.
    return nullptr;
}

}  // namespace lectern
