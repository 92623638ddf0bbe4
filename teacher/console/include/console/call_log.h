#pragma once
// A list of call texts that several threads may add to, kept by the console's
// stand-ins and test doubles so a test can read what was called, in order.

#include <mutex>
#include <string>
#include <vector>

namespace lectern {

class CallLog {
  public:
    void Add(std::string call);
    std::vector<std::string> Calls() const;
    bool Has(const std::string& call) const { return Count(call) > 0; }
    int Count(const std::string& call) const;
    void Clear();

  private:
    mutable std::mutex mutex_;  // guards calls_
    std::vector<std::string> calls_;
};

}  // namespace lectern
