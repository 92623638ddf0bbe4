#include "console/lecture_screen.h"

#include <mutex>

#include "console/lecture_screen_standin.h"

namespace lectern {
namespace {

std::mutex g_factory_mutex;  // guards g_factory
std::shared_ptr<LectureScreenFactory> g_factory;

}  // namespace

void RegisterLectureScreenFactory(std::shared_ptr<LectureScreenFactory> factory) {
    std::lock_guard lock(g_factory_mutex);
    g_factory = std::move(factory);
}

std::shared_ptr<LectureScreenFactory> GetLectureScreenFactory() {
    std::lock_guard lock(g_factory_mutex);
    if (!g_factory) g_factory = std::make_shared<StandInLectureFactory>();
    return g_factory;
}

}  // namespace lectern
