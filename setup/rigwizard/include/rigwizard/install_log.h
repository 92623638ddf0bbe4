#pragma once
// The installer's daily log: "Log/WebService_LOG_<yyyymmdd>.txt" in its data
// folder, one line a step, "hh:mm:ss <label><value>", UTF-8. The file is
// opened and closed for every line; a line that cannot be written is lost
// without stopping the run.

#include <ctime>
#include <functional>
#include <string>

namespace rigwizard {

// The longest line written, its end included; longer ones are dropped.
inline constexpr std::size_t kMaxLogLine = 40960 - 1;

class InstallLog {
  public:
    // `now` gives the local date and time of each line.
    InstallLog(std::string data_folder, std::function<std::tm()> now);

    void WriteInstallLog(const std::string& label, const std::string& value = {}) const;
    // The file that a line written at `when` goes to.
    std::string FilePath(const std::tm& when) const;

  private:
    std::string folder_;
    std::function<std::tm()> now_;
};

// The local time now.
std::tm LocalNow();

}  // namespace rigwizard
