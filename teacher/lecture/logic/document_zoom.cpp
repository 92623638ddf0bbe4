#include "lecture/document_zoom.h"

#include <filesystem>

#include "lecture/lecture_materials.h"

namespace lectern {

std::string DetectDocumentType(const std::string& path) {
    const std::filesystem::path file = std::filesystem::path(path).filename();
    const std::string ext = LowerExtension(file.string());
    const std::string inner = LowerExtension(file.stem().string());
    for (const char* converted : {"docx", "doc", "xls", "xlsx", "txt"})
        if (inner == converted) return inner;
    return ext;
}

bool DocumentZoom::Start(const std::string& doc_type) {
    if (doc_type == "htm" || doc_type == "html") return false;
    zoom_ = 200;
    ticks_ = 0;
    return true;
}

bool DocumentZoom::Tick() { return ++ticks_ < kTicks; }

bool DocumentZoom::Wheel(int delta) {
    if (delta == 120)
        zoom_ += 10;
    else if (delta == -120)
        zoom_ -= 10;
    else
        return false;
    return true;
}

}  // namespace lectern
