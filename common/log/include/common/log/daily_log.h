#pragma once
// A log that writes one file a day: the file is named from a date pattern, and
// each record is opened, appended with one write and closed again, so several
// threads and processes can append to the same day's file.

#include <cstdarg>
#include <memory>
#include <string>
#include <string_view>

#include "common/log/clock.h"

namespace crest::log {

struct DailyLogOptions {
    // Folder of the files; created when missing (only its last level, unless
    // create_parents is set).
    std::string folder;
    bool create_parents = false;
    // File name with date fields: %Y (4 digits), %m, %d, %H, %M, %S (2 digits), %%.
    // "Operation_%Y%m%d.log" gives "Operation_20240303.log".
    std::string file_pattern;
    // With timestamp set, each line begins "YYYY-MM-DD HH:MM:SS.mmm", then the
    // tag ("[Kitbag]", "(OPS)" or none), then ": ", then the text.
    bool timestamp = true;
    std::string tag;
    std::string line_end = "\n";
};

// Fills the date fields of a pattern.
std::string FormatDatePattern(std::string_view pattern, const LocalTime& time);

class DailyLog {
  public:
    // A record, time prefix included, is cut to this many bytes (line end excluded).
    static constexpr std::size_t kMaxRecord = 5119;

    explicit DailyLog(DailyLogOptions options, std::shared_ptr<const Clock> clock = DefaultClock());

    // Appends one record, secrets masked. 0 when written; -1 when the folder
    // cannot be created or the file cannot be opened or written.
    int Write(std::string_view text) const;
    int Writef(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    int VWritef(const char* format, va_list args) const;

    // The file a record written at `time` goes to.
    std::string FileFor(const LocalTime& time) const;
    std::string CurrentFile() const { return FileFor(clock_->Now()); }
    const DailyLogOptions& options() const { return options_; }

  private:
    std::string Record(std::string_view text, const LocalTime& time) const;

    DailyLogOptions options_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace crest::log
