#include "kitbag/tool_registry.h"

#include <map>
#include <mutex>

namespace kitbag {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ToolRunner> tools;  // guarded by mutex
};

Registry& Tools() {
    static Registry registry;
    return registry;
}

}  // namespace

bool RegisterTool(const std::string& window_name, ToolRunner runner) {
    Registry& r = Tools();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.tools[window_name] = std::move(runner);
    return true;
}

ToolRunner FindTool(const std::string& window_name) {
    Registry& r = Tools();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.tools.find(window_name);
    return it == r.tools.end() ? ToolRunner() : it->second;
}

}  // namespace kitbag
