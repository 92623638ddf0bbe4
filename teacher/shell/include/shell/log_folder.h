#pragma once
// The log folder of the teacher program, chosen once at start-up: the main
// log, the communication log and the crash dumps all go there.

#include <string>

namespace lectern {

// The LOGFILE key of section CONFIG in "Lectern.config" in `config_folder`,
// at most 259 characters; empty when the file, section or key is missing.
std::string ReadConfigLogFile(const std::string& config_folder);

// The log folder, without a trailing separator, created as needed:
// - when LOGFILE names an existing path: that text directly followed by
//   "Lectern" (no separator is put in), then "/Log" below it;
// - otherwise, or when those folders cannot be made, `data_folder`/Log.
// A LOGFILE in Windows form ("D:\logs\") is mapped under `data_folder`.
std::string GetLogDir(const std::string& config_folder, const std::string& data_folder);

// The same for this program: Lectern.config in the program folder, the
// fallback under the data folder.
std::string GetLogDir();

}  // namespace lectern
