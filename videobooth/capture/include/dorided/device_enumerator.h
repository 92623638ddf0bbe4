#pragma once
// The cameras the booth can choose from and the picture sizes of one of
// them, over the platform's camera input. Made for one query.

#include <string>
#include <vector>

namespace crest::booth {

inline constexpr char kFailedCreateDevEnum[] = "Failed: CreateDevEnum";
inline constexpr char kFailedCreateClassEnumerator[] = "Failed: CreateClassEnumerator";

class CDeviceEnumerator {
  public:
    // Appends the names of all cameras in the system's order, duplicates
    // kept. With no camera nothing is appended and the error text is
    // kFailedCreateClassEnumerator.
    void ListVideoDevices(std::vector<std::string>& names);
    // Appends the sizes ("W*H") of the first camera named exactly `name`,
    // each once, in the order first seen; nothing for an empty name or a
    // name no camera has.
    void ListVideoSizes(const std::string& name, std::vector<std::string>& sizes);
    // The last failure; empty until a step fails.
    const std::string& GetErrorText() const { return error_; }

  private:
    std::string error_;
};

}  // namespace crest::booth
