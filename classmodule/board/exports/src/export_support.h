#pragma once
// What every export shares: texts from the host, its log lines, the guard
// that keeps exceptions inside, and the ending of an export whose window is
// not in this build.

#include <exception>
#include <string>

#include "deskpanel/module_logger.h"
#include "deskpanel/routine_log.h"

#define DESKPANEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace deskpanel {

// A host text; null counts as empty.
inline std::string Text(const char* text) { return text == nullptr ? std::string() : text; }

// The lines of one export, placed at the export's name.
inline RoutineLog ExportLog(std::string description, std::string name) {
    std::string routine = name;
    return RoutineLog(std::move(description), std::move(name), "LecternInterface.cpp",
                      std::move(routine));
}

// Runs `body`; an exception is logged and `fallback` returned instead.
template <class R, class F>
R Guarded(const char* name, R fallback, F&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        WriteLogLine("LecternInterface.cpp", __LINE__, name, std::string("异常：") + e.what());
    } catch (...) {
        WriteLogLine("LecternInterface.cpp", __LINE__, name, "异常：未知");
    }
    return fallback;
}

template <class F>
void GuardedVoid(const char* name, F&& body) {
    Guarded(name, 0, [&] {
        body();
        return 0;
    });
}

// The log line of an export whose window this build does not hold.
inline void LogMissingWindow(const RoutineLog& log, const std::string& window) {
    log.Text("窗口" + window + "不在此版本中，未打开！");
}

}  // namespace deskpanel
