#pragma once
// The operation log of a process: "Operation_YYYYMMDD.log" in the "Log" folder
// of the data folder (beside the program), each line tagged "(OPS)". The HTTP
// client records its failed requests here.

#include <memory>

#include "common/log/daily_log.h"

namespace crest::log {

// The process's operation log, made on first use.
const DailyLog& OperationLog();
// The same, for holders of a shared pointer (it is never freed).
std::shared_ptr<const DailyLog> SharedOperationLog();

// Appends one printf-style record to OperationLog(): 0, or -1 when the folder
// cannot be created or the file cannot be opened.
int WriteOperationLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace crest::log
