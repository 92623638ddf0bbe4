#pragma once
// Lesson materials as the lecture screen adds and finds them: the pictures
// the video booth hands over, the picture the desktop pen hands back, and
// the lookups by path.

#include <string>
#include <vector>

#include "comm/file_item.h"

namespace lectern {

class ConsoleOwner;
using crest::FileItem;

// Source codes of the materials the lecture screen makes.
inline constexpr const char* kBoothPictureSource = "4";
inline constexpr const char* kReturnedPictureSource = "5";

// The whole "Imgs" value of section "ClassSet" in `pc_folder`/class.ini, as
// the booth writes it (UTF-8); empty when the file or the key is missing.
std::string ReadBoothImages(const std::string& pc_folder);

// One material {N, "4", N, pc_folder/N, ""} for each non-empty name N of
// `imgs` ('|'-separated), in order. A name that is "." or "..", or that
// holds a path separator, would lie outside the folder: it is skipped and
// logged.
std::vector<FileItem> BoothPictureItems(const std::string& imgs, const std::string& pc_folder);

// The extension of the file `path` names, in lower case; "" for a name
// without one.
std::string LowerExtension(const std::string& path);

// {file name, "5", file name, path, ""}.
FileItem ReturnedPictureItem(const std::string& path);

// The first material with this path, or null.
const FileItem* FindByPath(const std::vector<FileItem>& materials, const std::string& path);

// The picked items whose paths the lesson does not hold yet, in order.
std::vector<FileItem> NotYetInLesson(const std::vector<FileItem>& picked,
                                     const std::vector<FileItem>& lesson);

// The console's list of the lesson's materials, each call under its mutex:
// a copy of it; appending (the new count); removing the first material with
// `path` (false when none has it; `removed` receives it).
std::vector<FileItem> LessonMaterials(ConsoleOwner& console);
int AppendToLesson(ConsoleOwner& console, const std::vector<FileItem>& items);
bool RemoveFromLesson(ConsoleOwner& console, const std::string& path, FileItem* removed);

// Hands `items` to the class module's upload of lesson files, with the
// console's web base, FTP account, user and class.
void UploadLessonFiles(ConsoleOwner& console, const std::vector<FileItem>& items);

}  // namespace lectern
