#pragma once
// The viewers of the program's lecture screen: the document viewer and the
// image viewer as windows that are children of the lecture window; the
// presentation and the video player, which are not part of this build, as
// viewers without a window that only log what they are asked.

#include <memory>

#include "lecture/content_viewer.h"

namespace lectern {

class WindowViewerFactory : public ViewerFactory {
  public:
    std::unique_ptr<ContentViewer> MakeViewer(LectureContext& lecture, ViewerKind kind,
                                              const std::string& path) override;
};

}  // namespace lectern
