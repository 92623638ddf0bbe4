#pragma once
// The video booth's daily log: "log/Diaplay_YYYYMMDD.log" in the data
// folder, lines "YYYY-MM-DD HH:MM:SS.mmm: text".

#include "common/log/daily_log.h"

namespace crest::booth {

const log::DailyLog& BoothLog();

}  // namespace crest::booth
