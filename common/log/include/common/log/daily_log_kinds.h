#pragma once
// The daily logs the suite's deliverables write, as DailyLog options. The
// base folder is where the design says "beside the program" or the folder the
// caller passes (crest::proc::DataFolder() for the former).

#include <string_view>

#include "common/log/daily_log.h"

namespace crest::log {

// "<base>/MyLog/<prefix>YYYYMMDD.log", lines "...mmm<tag>: text". Kitbag passes
// ("Kitbag_", "[Kitbag]"), Patchpull ("UploadClientInfo_", "[UploadClientInfo]"),
// Mirrorcast ("H264Test_", "[H264Test_]").
DailyLogOptions MyLogOptions(std::string_view base_folder, std::string_view file_prefix,
                             std::string_view tag);

// "<base>/Log/Operation_YYYYMMDD.log", lines "...mmm(OPS): text".
DailyLogOptions OperationLogOptions(std::string_view base_folder);

// A daily log without a tag: "<base>/<subfolder>/<prefix>YYYYMMDD.log", lines
// "...mmm: text" (the video booth: subfolder "log", prefix "Diaplay_").
DailyLogOptions FolderLogOptions(std::string_view base_folder, std::string_view subfolder,
                                 std::string_view file_prefix);

// The components' dated error log: "<component folder>/ErrLog/<pattern>", each
// record the caller's text as it stands followed by CR LF (no time prefix; the
// caller writes its own). E.g. the pattern "ErrMessage(%Y-%m-%d).log".
DailyLogOptions ErrLogOptions(std::string_view component_folder, std::string_view file_pattern);

}  // namespace crest::log
