#include "dorided/booth_log.h"

#include "common/log/daily_log_kinds.h"
#include "platform/proc/folders.h"

namespace crest::booth {

const log::DailyLog& BoothLog() {
    static const log::DailyLog log(log::FolderLogOptions(proc::DataFolder(), "log", "Diaplay_"));
    return log;
}

}  // namespace crest::booth
