#pragma once
// The results file: the report that most checks append a block to, for the
// person who sets the server up. UTF-8 text, every line break written as
// CR LF, appended to and never truncated; a file that cannot be written is
// skipped without a word and the check goes on.

#include <string>
#include <string_view>

namespace siteprobe {

class ResultsFile {
  public:
    explicit ResultsFile(std::string path) : path_(std::move(path)) {}
    // "检测结果.txt" in the system folder of the set-up settings.
    static ResultsFile Default();

    // Opens the file for appending (making its folder when missing), writes
    // `text` with each "\n" as "\r\n", and closes it.
    void Append(std::string_view text) const;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace siteprobe
