/*
 * Passes each line through the masking step and on to glog under the caller's own file and line.
 */
#include "web_log.h"

#include <glog/logging.h>

#include "common/log/mask.h"

namespace lectern {
namespace {

// The LogMessage is a temporary: glog emits the line when it is destroyed at the end of this
// statement.
void Write(google::LogSeverity severity, std::string_view line, const std::source_location& where) {
    google::LogMessage(where.file_name(), static_cast<int>(where.line()), severity).stream()
        << crest::log::MaskSecrets(line);
}

}  // namespace

void WebLogInfo(std::string_view line, std::source_location where) {
    Write(google::GLOG_INFO, line, where);
}

void WebLogError(std::string_view line, std::source_location where) {
    Write(google::GLOG_ERROR, line, where);
}

}  // namespace lectern
