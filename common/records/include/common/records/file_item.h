#pragma once
// One lesson material file: the teacher program owns the list, the class
// module's material windows append to it, and the classroom server and the
// teaching-event reporter read it. One layout for all of them.

#include <string>

namespace crest {

struct FileItem {
    std::string ID;
    std::string
        Source;  // material source code: "" folder or drive, "0" local file, "3" recorded centre
    std::string Name;
    std::string Path;
    std::string OrigPath;  // where the file was taken from
    bool operator==(const FileItem&) const = default;
};

}  // namespace crest
