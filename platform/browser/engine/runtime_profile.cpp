/*
 * Points the engine's default profile at the cache directory the runtime supplies, creating it
 * first; without one, the profile is left alone.
 */
#include "runtime_profile.h"

#include <QDir>
#include <QWebEngineProfile>
#include <string>

#include "runtime_state.h"

namespace crest::browser {

void ApplyRuntimeProfile() {
    std::string cache;
    if (!TakeRuntimeProfile(&cache) || cache.empty()) return;
    QDir().mkpath(QString::fromStdString(cache));
    QWebEngineProfile::defaultProfile()->setCachePath(QString::fromStdString(cache));
}

}  // namespace crest::browser
