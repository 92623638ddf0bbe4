/*
 * Builds DailyLogOptions for several log layouts. Each public function joins a subfolder to the
 * caller's base and leaves create_parents false, so DailyLog makes only the last folder level and
 * the levels above must exist.
 */
#include "common/log/daily_log_kinds.h"

#include <string>

namespace crest::log {
namespace {

// Trailing slashes are trimmed, but a lone root is kept: "/opt/app//" and "Log" give
// "/opt/app/Log", "/" gives "/Log", and an empty base gives the relative "Log".
std::string Join(std::string_view base, std::string_view sub) {
    std::string out(base);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    if (!out.empty() && out.back() != '/') out += '/';
    out += sub;
    return out;
}

}  // namespace

DailyLogOptions MyLogOptions(std::string_view base_folder, std::string_view file_prefix,
                             std::string_view tag) {
    DailyLogOptions options;
    options.folder = Join(base_folder, "MyLog");
    // The prefix becomes part of the date pattern, so a '%' in it is read as a field.
    options.file_pattern = std::string(file_prefix) + "%Y%m%d.log";
    options.tag = tag;
    return options;
}

DailyLogOptions OperationLogOptions(std::string_view base_folder) {
    DailyLogOptions options;
    options.folder = Join(base_folder, "Log");
    options.file_pattern = "Operation_%Y%m%d.log";
    options.tag = "(OPS)";
    return options;
}

DailyLogOptions FolderLogOptions(std::string_view base_folder, std::string_view subfolder,
                                 std::string_view file_prefix) {
    DailyLogOptions options;
    options.folder = Join(base_folder, subfolder);
    options.file_pattern = std::string(file_prefix) + "%Y%m%d.log";
    return options;
}

DailyLogOptions ErrLogOptions(std::string_view component_folder, std::string_view file_pattern) {
    DailyLogOptions options;
    options.folder = Join(component_folder, "ErrLog");
    options.file_pattern = file_pattern;
    // Without the time stamp the tag is not written either.
    options.timestamp = false;
    options.line_end = "\r\n";
    return options;
}

}  // namespace crest::log
