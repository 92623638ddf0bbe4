#pragma once
// Kitbag's daily log: "<LogFolder>/Kitbag_YYYYMMDD.log", each line the local
// date and time to the millisecond, "[Kitbag]: " and the text.

#include <string>

namespace kitbag {

// The folder of the daily log and of crash dumps: the program's data folder
// followed by "/MyLog" until the questioning start text names another root.
std::string LogFolder();
void SetLogFolder(const std::string& folder);

// Appends one line (printf-style UTF-8 text; secrets are masked). 0 written,
// -1 when the folder (one level only) cannot be made or the file not opened.
int WriteOperationLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kitbag
