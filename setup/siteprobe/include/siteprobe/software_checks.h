#pragma once
// Which server software the machine has, from the registry store (where the
// stand-in's set-up script and the tests put it): IIS and its version, the
// .NET Framework 3.5, ASP.NET 2.0 and SQL Server. Each check appends its block
// to the results file.

#include "siteprobe/results_file.h"

namespace siteprobe {

// IIS version code: 6, 7, 75, 10, 80 or 85; 0 for none or another version.
int DetectIisInstall(const ResultsFile& results);
// 1 when .NET Framework 3.5 is installed.
int DetectNetFrameworkVersion(const ResultsFile& results);
// 1 when the registered ASP.NET root version begins with "2.0.50727".
int DetectAspNetVersion(const ResultsFile& results);
// 1 when SQL Server 2005 or a later major version is installed.
int DetectSqlServer(const ResultsFile& results);
// 1 when SQL Server 2000 is installed; writes nothing.
int DetectSqlServer2000();

}  // namespace siteprobe
