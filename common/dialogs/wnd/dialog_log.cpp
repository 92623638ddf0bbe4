/*
 * Sends each line to the caller's writer or, when that is empty, to glog.
 */
#include "common/dialogs/dialog_log.h"

#include <glog/logging.h>

namespace crest::dialogs {

void WriteLog(const LogFn& log, const std::string& line) {
    if (log) {
        log(line);
        return;
    }
    LOG(INFO) << line;
}

}  // namespace crest::dialogs
