#pragma once
// A joinable thread with a name that shows in debuggers and `top -H`.

#include <functional>
#include <string>
#include <thread>

namespace crest::cast {

class NamedThread {
  public:
    NamedThread() = default;
    NamedThread(std::string name, std::function<void()> body);
    ~NamedThread() { Join(); }
    NamedThread(NamedThread&&) = default;
    NamedThread& operator=(NamedThread&& other) noexcept;

    bool running() const { return thread_.joinable(); }
    void Join();

  private:
    std::thread thread_;
};

}  // namespace crest::cast
