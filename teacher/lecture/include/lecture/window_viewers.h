#pragma once
// The viewers of the program's lecture screen: the document, presentation
// and image viewers as windows that are children of the lecture window; the
// video player, which is not part of this build, as a viewer without a
// window that only logs what it is asked.

#include <memory>

#include "lecture/content_viewer.h"

namespace lectern {

class WindowViewerFactory : public ViewerFactory {
  public:
    std::unique_ptr<ContentViewer> MakeViewer(LectureContext& lecture, ViewerKind kind,
                                              const std::string& path) override;
};

}  // namespace lectern
