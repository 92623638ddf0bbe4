#pragma once
// The tool bar's zoom percentage: 100 at the start, 20 to 200 in steps of
// 20; the client window's switches set it back to 100.

#include <optional>
#include <string>

namespace crest::booth {

class ZoomPercent {
  public:
    static constexpr int kStart = 100;
    static constexpr int kStep = 20;
    static constexpr int kLowest = 20;
    static constexpr int kHighest = 200;

    int value() const { return value_; }
    void Set(int percent) { value_ = percent; }
    // One step in or out, or nullopt at that end of the range.
    std::optional<int> Next(bool in) const;

  private:
    int value_ = kStart;
};

// As the tool bar shows it: "100%".
std::string ZoomText(int percent);

}  // namespace crest::booth
