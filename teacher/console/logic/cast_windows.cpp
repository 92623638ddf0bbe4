#include "console/cast_windows.h"

#include <glog/logging.h>

#include <mutex>

namespace lectern {
namespace {

// Until the console's windows are registered: each call is logged.
class MissingCastWindows final : public CastWindowFactory {
  public:
    crest::win::Hwnd CreateMirrorcastWnd(ConsoleOwner&, const crest::win::Rect&) override {
        NotInBuild("CreateMirrorcastWnd");
        return 0;
    }
    crest::win::Hwnd CreateMirrorcastCtrlWnd(crest::win::Hwnd, ConsoleOwner&,
                                             const crest::win::Rect&) override {
        NotInBuild("CreateMirrorcastCtrlWnd");
        return 0;
    }
    void BringToFront(crest::win::Hwnd) override {}
    void RunTabletWnd(ConsoleOwner&) override { NotInBuild("RunTabletWnd"); }

  private:
    static void NotInBuild(const char* call) {
        LOG(INFO) << "Screen cast and tablet windows: " << call << " is not part of this build";
    }
};

std::mutex g_factory_mutex;  // guards g_factory
std::shared_ptr<CastWindowFactory> g_factory;

}  // namespace

void RegisterCastWindowFactory(std::shared_ptr<CastWindowFactory> factory) {
    std::lock_guard lock(g_factory_mutex);
    g_factory = std::move(factory);
}

std::shared_ptr<CastWindowFactory> GetCastWindowFactory() {
    std::lock_guard lock(g_factory_mutex);
    if (!g_factory) g_factory = std::make_shared<MissingCastWindows>();
    return g_factory;
}

}  // namespace lectern
