#include "console/tool_windows.h"

#include <glog/logging.h>

#include <mutex>

namespace lectern {
namespace {

// Until the console's windows are registered: each call is logged.
class MissingToolWindows final : public ToolWindowFactory {
  public:
    crest::win::Hwnd OpenMoreSetWnd(MainWndLogic&, const crest::win::Rect&) override {
        NotInBuild("OpenMoreSetWnd");
        return 0;
    }
    void RunSystemSetWnd(MainWndLogic&) override { NotInBuild("RunSystemSetWnd"); }
    void RunTeachSetWnd(MainWndLogic&) override { NotInBuild("RunTeachSetWnd"); }
    void RunSignalSourceWnd(MainWndLogic&) override { NotInBuild("RunSignalSourceWnd"); }
    void ShowWaitingBox(const std::string&) override { NotInBuild("ShowWaitingBox"); }

  private:
    static void NotInBuild(const char* call) {
        LOG(INFO) << "Console tool windows: " << call << " is not part of this build";
    }
};

std::mutex g_factory_mutex;  // guards g_factory
std::shared_ptr<ToolWindowFactory> g_factory;

}  // namespace

void RegisterToolWindowFactory(std::shared_ptr<ToolWindowFactory> factory) {
    std::lock_guard lock(g_factory_mutex);
    g_factory = std::move(factory);
}

std::shared_ptr<ToolWindowFactory> GetToolWindowFactory() {
    std::lock_guard lock(g_factory_mutex);
    if (!g_factory) g_factory = std::make_shared<MissingToolWindows>();
    return g_factory;
}

}  // namespace lectern
