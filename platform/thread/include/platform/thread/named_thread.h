#pragma once
// Threads with names: every thread the suite starts carries one, so that it
// shows in a debugger, `top -H`, a core file and /proc/<pid>/task/*/comm.

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

namespace crest::thread {

// The kernel keeps 15 characters of a thread's name; a longer one is cut.
inline constexpr std::size_t kMaxNameLength = 15;

// Names the calling thread (a pthread the suite did not start with
// StartNamed, or the process's main thread). An empty name leaves the
// thread the name it inherited from the thread that started it.
void NameThisThread(std::string_view name);

// The calling thread's name as the kernel keeps it.
std::string ThisThreadName();

// std::thread(f, args...) whose thread names itself `name` before it runs.
template <class F, class... Args>
std::thread StartNamed(std::string name, F&& f, Args&&... args) {
    return std::thread([name = std::move(name), f = std::forward<F>(f),
                        args = std::make_tuple(std::forward<Args>(args)...)]() mutable {
        NameThisThread(name);
        std::apply([&f](auto&&... a) { std::invoke(std::move(f), std::move(a)...); },
                   std::move(args));
    });
}

}  // namespace crest::thread
