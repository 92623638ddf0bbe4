#pragma once
// Names of the booth's photo files and of their turned copies:
// "Corvel展台" and the local date and time, zero-padded (year 4 digits,
// milliseconds 3, the others 2), ".jpg". Padded, two moments never give one
// name; within one millisecond a suffix keeps an existing file whole.

#include <chrono>
#include <string>

namespace crest::booth {

// The name for a local time.
std::string PhotoFileName(std::chrono::system_clock::time_point when);
// `folder` (with or without a trailing '/') joined with the name for `when`,
// or with "_2", "_3", ... before ".jpg" while a file of that name exists.
std::string NewPhotoPath(const std::string& folder, std::chrono::system_clock::time_point when =
                                                        std::chrono::system_clock::now());
// The file name after the last '/' (or '\').
std::string FileNameOf(const std::string& path);
// The folder of `path` with its trailing '/'; "" when it has none.
std::string FolderOf(const std::string& path);

}  // namespace crest::booth

namespace crest::booth {

// A picture file as a control's image text ("file='...'"), and back.
std::string PictureImageText(const std::string& path);
std::string PathOfPictureImage(const std::string& image);

}  // namespace crest::booth
