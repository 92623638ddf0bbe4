#pragma once
// "param.ini", the booth's settings file in the data folder: section
// [ParamSet], CurrentDev (the camera to open) and CurrentRatio (its picture
// size, "1280*720"). The client window writes it; every booth window may
// read it.

#include <string>

namespace crest::booth {

struct BoothParams {
    std::string device;  // CurrentDev
    std::string ratio;   // CurrentRatio
    bool operator==(const BoothParams&) const = default;
};

class ParamFile {
  public:
    // At most this many characters of a value are read.
    static constexpr std::size_t kValueLimit = 259;

    explicit ParamFile(std::string path = DefaultPath()) : path_(std::move(path)) {}
    // "param.ini" in the data folder.
    static std::string DefaultPath();

    // Both values; a missing file, section or key reads as empty.
    BoothParams Read() const;
    // Writes both, keeping the rest of the file. False with the reason in
    // *error.
    bool Write(const BoothParams& params, std::string* error = nullptr) const;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace crest::booth
