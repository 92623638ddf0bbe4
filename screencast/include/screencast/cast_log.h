#pragma once
// The receiver's daily log (common/log): one file a day,
// "<base>/MyLog/H264Test_YYYYMMDD.log", each line the local time to the
// millisecond, "[H264Test_]: " and the text. Failures to write are ignored.

#include <string>

namespace crest::cast {

// Appends one formatted line to today's file.
void CastLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The base folder under which "MyLog" lies: the data folder unless a test
// points it at a folder of its own.
void SetCastLogBase(const std::string& base);

// Today's log file, as CastLog names it.
std::string CastLogFile();

}  // namespace crest::cast
