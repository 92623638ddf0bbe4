#pragma once
// A file written under a temporary name beside its final path and put in
// place by Commit; dropped without Commit, nothing is left behind. The
// temporary name is short and of fixed length, so any final name that fits
// the file system can be written.

#include <fstream>
#include <string>

namespace deskpanel {

// A new empty file in the folder of `final_path` under a short unique name
// (".part-XXXXXX"), to be renamed onto it; empty when it could not be made.
std::string MakeStagedFile(const std::string& final_path);

class PageFile {
  public:
    explicit PageFile(std::string path);
    ~PageFile();
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    bool is_open() const { return out_.is_open(); }
    std::ostream& stream() { return out_; }
    // Closes the file and renames it to the final path; false when writing
    // or the rename failed (then nothing is left).
    bool Commit();

  private:
    std::string path_;
    std::string temp_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace deskpanel
