#pragma once
// A library bound by name at the first call: loaded once per process and
// never unloaded (its threads may still call back), exports looked up by
// name at their first use. Failures throw RunError.

#include <map>
#include <mutex>
#include <string>

namespace hubcast {

class BoundLibrary {
  public:
    explicit BoundLibrary(std::string file) : file_(std::move(file)) {}

    // The export `name`, loading the library first when needed.
    void* Export(const char* name);

    template <class Fn>
    Fn* As(const char* name) {
        return reinterpret_cast<Fn*>(Export(name));
    }

  private:
    std::string file_;
    std::mutex mutex_;  // guards exports_
    std::map<std::string, void*> exports_;
};

}  // namespace hubcast
