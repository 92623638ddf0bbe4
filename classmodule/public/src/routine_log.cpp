/*
 * Writes the log lines of one routine: its entry and exit, plain texts, labelled values and masked
 * secrets. The description and names are given once at construction, and the public methods build
 * their text and pass it through Line to WriteLogLine. Nothing is written by the constructors, so
 * a routine that wants entry and exit lines has to call for them.
 */
#include "deskpanel/routine_log.h"

#include "common/log/mask.h"
#include "deskpanel/module_logger.h"

namespace deskpanel {

std::string Arrows(std::string_view arrow) {
    std::string out;
    for (int i = 0; i < 13; ++i) out += arrow;
    return out;
}

// `name` has been moved from by the time routine_ is built, hence the use of name_, which must be
// declared before routine_.
RoutineLog::RoutineLog(std::string description, std::string name)
    : description_(std::move(description)), name_(std::move(name)), routine_("Public::" + name_) {}

RoutineLog::RoutineLog(std::string description, std::string name, std::string file,
                       std::string routine)
    : description_(std::move(description)),
      name_(std::move(name)),
      file_(std::move(file)),
      routine_(std::move(routine)) {}

// The line number comes from `where`, which each public method passes on.
void RoutineLog::Line(std::string_view text, const std::source_location& where) const {
    WriteLogLine(file_.c_str(), static_cast<int>(where.line()), routine_.c_str(), text);
}

void RoutineLog::Entry(std::source_location where) const {
    Line("进入" + description_ + Arrows("->") + name_, where);
}

void RoutineLog::Exit(std::source_location where) const { ExitWith("<-", where); }

void RoutineLog::ExitWith(std::string_view arrow, std::source_location where) const {
    Line("结束" + description_ + Arrows(arrow) + name_, where);
}

void RoutineLog::Text(std::string_view text, std::source_location where) const {
    Line(text, where);
}

void RoutineLog::Value(std::string_view label, std::string_view value,
                       std::source_location where) const {
    std::string line(label);
    line += value;
    Line(line, where);
}

// Takes no value at all, so the secret cannot reach the log.
void RoutineLog::Secret(std::string_view label, std::source_location where) const {
    std::string line(label);
    line += crest::log::kMasked;
    Line(line, where);
}

}  // namespace deskpanel
