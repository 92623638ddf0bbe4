/*
 * Tells whether the caller runs on the thread that owns the Qt application object, and reports
 * calls made elsewhere. Depending on g_mode, a violation is ignored, logged and counted, or logged
 * and fatal.
 */
#include "platform/ui/gui_thread.h"

#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdlib>

namespace crest::ui {
namespace {

#ifdef NDEBUG
constexpr GuiThreadCheck kDefaultCheck = GuiThreadCheck::kOff;
#else
constexpr GuiThreadCheck kDefaultCheck = GuiThreadCheck::kAbort;
#endif

std::atomic<GuiThreadCheck> g_mode{kDefaultCheck};
std::atomic<int> g_violations{0};

}  // namespace

bool IsGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void SetGuiThreadCheck(GuiThreadCheck mode) { g_mode = mode; }
GuiThreadCheck GetGuiThreadCheck() { return g_mode; }
int GuiThreadViolations() { return g_violations; }

void CheckGuiThread(const char* what) {
    const GuiThreadCheck mode = g_mode.load(std::memory_order_relaxed);
    // Before the application object exists there is no GUI thread to compare with, so nothing is
    // reported.
    if (mode == GuiThreadCheck::kOff || QCoreApplication::instance() == nullptr || IsGuiThread())
        return;
    spdlog::error("ui: {} called off the GUI thread; post to the window instead", what);
    if (mode == GuiThreadCheck::kAbort) std::abort();
    ++g_violations;
}

}  // namespace crest::ui
