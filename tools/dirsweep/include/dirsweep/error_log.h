#pragma once
// The cleaner's error log: "ErrMessage(<date>).log" in its folder, one line
// per failure, opened for each line and closed again.

#include <chrono>
#include <functional>
#include <string>

namespace dirsweep {

class ErrorLog {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `folder` is where the log file lies; `clock` gives the time of each line.
    explicit ErrorLog(std::string folder, Clock clock = std::chrono::system_clock::now);

    // Appends "<date> <time> Error:<number> <where>-><description>". Failures
    // to write are ignored: the log must never stop the cleaner.
    void Write(int number, const std::string& where, const std::string& description) const;

    // The log file's path for the current date. The date is written as
    // YYYY-MM-DD so that the name is always a valid file name.
    std::string PathForNow() const;

  private:
    std::string folder_;
    Clock clock_;
};

}  // namespace dirsweep
