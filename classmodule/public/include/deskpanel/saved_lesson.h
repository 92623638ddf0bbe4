#pragma once
// The saved lesson list (SavedLessonFile): a JSON array of {ID, Source, Name,
// Path} in the ANSI code page, one object per material that the uploads of the
// batch sent, named after the local time of the save.

#include <ctime>
#include <string>

namespace deskpanel {

// "%G%m%d%H%M%S" of the time (the ISO week-based year) followed by ".txt".
std::string SavedLessonFileName(const std::tm& local_time);

// Where the list is written before it is uploaded: "Develop/temp" in the data
// folder (the save export removes the folder afterwards).
std::string SavedLessonFolder();

// A material path as the list keeps it: an FTP address loses its "$user$password"
// tail and any "user:password@" part, so no account reaches the file.
std::string PathWithoutAccount(const std::string& path);

}  // namespace deskpanel
