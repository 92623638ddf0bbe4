/*
 * Keeps one DailyLog for the process, whose folder is settled at the first call of OperationLog.
 */
#include "common/log/operation_log.h"

#include "common/log/daily_log_kinds.h"
#include "platform/proc/folders.h"

namespace crest::log {

const DailyLog& OperationLog() {
    static const DailyLog log(OperationLogOptions(crest::proc::DataFolder()));
    return log;
}

std::shared_ptr<const DailyLog> SharedOperationLog() {
    // The deleter does nothing because the static owns the log; the pointer does not extend its
    // life.
    return std::shared_ptr<const DailyLog>(&OperationLog(), [](const DailyLog*) {});
}

int WriteOperationLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int rc = OperationLog().VWritef(format, args);
    va_end(args);
    return rc;
}

}  // namespace crest::log
