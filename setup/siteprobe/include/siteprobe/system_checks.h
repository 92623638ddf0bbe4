#pragma once
// Further checks: the Windows server edition (from "prodspec.ini" and the
// registry store), the SQL client, running processes, and the set-up source
// path in the registry store.

#include <cstdint>
#include <string>

#include "siteprobe/results_file.h"

namespace siteprobe {

// 30, 31, 81, 82 or 0 (see the check's table); appends its block.
int GetOsVersion(const std::string& product_file, const ResultsFile& results);
// 1 when either SQL client key exists.
int DetectSqlClient();
// 1 when a live (not ended) process has that id.
int DetectProcessByPid(std::uint32_t pid);
// 1 when a running process's executable has exactly that path; every process
// that may be looked at is.
int DetectProcessByPath(const std::string& path);
// Writes the path to both set-up source values; 1 when one was written.
// Reports on standard output. A path over 259 characters is refused.
int ModifySetupPathInRegistry(const std::string& path);

}  // namespace siteprobe
