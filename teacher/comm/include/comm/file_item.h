#pragma once
// One lesson material. The class module's material windows append these to
// the main window's list, which must outlive them.

#include <string>

namespace crest::comm {

struct FileItem {
    std::string ID;
    std::string Source;  // material source code
    std::string Name;
    std::string Path;
    std::string OrigPath;
    bool operator==(const FileItem&) const = default;
};

}  // namespace crest::comm
