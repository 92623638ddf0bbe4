#pragma once
// The viewers of the lecture screen as the content controller (CScreen)
// holds them: every viewer through ContentViewer, and the few members only
// one kind has through its own interface (AsPresentation() and friends).
// The controller's cache owns them; a ViewerFactory makes them.
//
//   document     CDocumentWnd  web pages, PDF, text, converted documents
//   presentation the slide show of a deck
//   image        CImageWnd     pictures, GIF in a browser
//   video        the video and audio player
//
// UI thread only.

#include <memory>
#include <optional>
#include <string>

#include "lecture/content_controller.h"
#include "platform/win/types.h"

namespace lectern {

class LectureContext;

enum class ViewerKind { kDocument, kPresentation, kImage, kVideo };

// The viewer a material's extension asks for (the four filters of the file
// dialogs): video and audio, a deck ("ppt", "pptx"), a picture, a
// document; nothing for any other extension.
std::optional<ViewerKind> ViewerKindForPath(const std::string& path);

class PresentationViewer;
class VideoViewer;
class DocumentViewer;
class ImageViewer;

class ContentViewer {
  public:
    virtual ~ContentViewer() = default;

    virtual ViewerKind Kind() const = 0;
    // Its window; 0 for none.
    virtual crest::win::Hwnd Window() const = 0;
    // The material at `path` is shown in this viewer: its own material coming
    // back from the cache, or (presentation, image) another one that the
    // viewer takes over.
    virtual void Show(const std::string& path) = 0;
    // Another material takes the content area: the viewer hides and keeps
    // its state (a player pauses, a document keeps its page).
    virtual void Hide() = 0;
    // Its material goes: the viewer closes its windows.
    virtual void Close() = 0;

    virtual PresentationViewer* AsPresentation() { return nullptr; }
    virtual VideoViewer* AsVideo() { return nullptr; }
    virtual DocumentViewer* AsDocument() { return nullptr; }
    virtual ImageViewer* AsImage() { return nullptr; }
};

class PresentationViewer : public ContentViewer {
  public:
    ViewerKind Kind() const final { return ViewerKind::kPresentation; }
    PresentationViewer* AsPresentation() final { return this; }
    // Its show window is embedded (it closes the waiting box itself until then).
    virtual bool IsEmbedded() const = 0;
    virtual void PreviousSlide() = 0;
    virtual void NextSlide() = 0;
    // Brings the show window forward.
    virtual void Activate() = 0;
    // The slide list owned by `parent`, made hidden; no window when it could not be made.
    virtual SlideListWindow MakeSlideList(crest::win::Hwnd parent) = 0;
};

class VideoViewer : public ContentViewer {
  public:
    ViewerKind Kind() const final { return ViewerKind::kVideo; }
    VideoViewer* AsVideo() final { return this; }
    // Its player plays.
    virtual bool IsPlaying() const = 0;
    // The player window's own playing flag.
    virtual bool PlayingFlag() const = 0;
    virtual void PlayOrPause() = 0;
};

class DocumentViewer : public ContentViewer {
  public:
    ViewerKind Kind() const final { return ViewerKind::kDocument; }
    DocumentViewer* AsDocument() final { return this; }
    // Loads the document's page again.
    virtual void Reload() = 0;
};

class ImageViewer : public ContentViewer {
  public:
    ViewerKind Kind() const final { return ViewerKind::kImage; }
    ImageViewer* AsImage() final { return this; }
    // Shows the viewer again with its navigation refreshed (a material was deleted).
    virtual void ShowViewer() = 0;
};

class ViewerFactory {
  public:
    virtual ~ViewerFactory() = default;
    // A new viewer of `kind` showing the material at `path`, a child of the
    // lecture window; null when it could not be made (the reason is logged).
    virtual std::unique_ptr<ContentViewer> MakeViewer(LectureContext& lecture, ViewerKind kind,
                                                      const std::string& path) = 0;
};

}  // namespace lectern
