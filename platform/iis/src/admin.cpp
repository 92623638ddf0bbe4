/*
 * Applies one administration command to the store, or starts the program that does so.
 * ApplyAdminCommand offers the argument vector to each form in turn; a form returns nullopt when
 * the command is not its own, and the first real outcome ends the search. StartAdminCommand and
 * RunAdminCommand only launch the program and report whether it started.
 */
#include "platform/iis/admin.h"

#include <optional>
#include <string_view>

#include "admin_forms.h"
#include "database.h"
#include "platform/iis/services.h"
#include "platform/iis/settings.h"
#include "platform/proc/process.h"

namespace crest::iis {

bool detail::IsWord(std::string_view word, std::string_view wanted) {
    return detail::Fold(word) == detail::Fold(wanted);
}

// "C:/Windows/system32/inetsrv/appcmd.exe" loses its path, is folded to "APPCMD.EXE" and loses the
// suffix, so it matches "appcmd".
bool detail::IsTool(const std::string& word, std::string_view tool) {
    std::string name = word.substr(
        word.find_last_of("/\\") == std::string::npos ? 0 : word.find_last_of("/\\") + 1);
    std::string folded = detail::Fold(name);
    for (const char* suffix : {".EXE", ".VBS"}) {
        const std::string_view s(suffix);
        // The strict comparison keeps a word that is nothing but ".exe" from shrinking to an empty
        // name.
        if (folded.size() > s.size() && folded.compare(folded.size() - s.size(), s.size(), s) == 0)
            folded.resize(folded.size() - s.size());
    }
    return folded == detail::Fold(tool);
}

namespace {

using detail::Args;
using detail::IsTool;
using detail::IsWord;

using detail::Done;
using detail::Failed;

std::string Code(ServiceStatus status) { return std::to_string(static_cast<int>(status)); }

std::optional<StartType> ParseStartType(const std::string& word) {
    if (IsWord(word, "auto")) return StartType::kAuto;
    if (IsWord(word, "demand")) return StartType::kDemand;
    if (IsWord(word, "disabled")) return StartType::kDisabled;
    return std::nullopt;
}

// sc config NAME start= TYPE
std::optional<AdminOutcome> ScConfig(const Args& a) {
    // "start=" and the type are separate arguments, as sc itself wants them; "start=auto" in one
    // piece makes four arguments and is refused.
    if (a.size() != 5 || !IsTool(a[0], "sc") || !IsWord(a[1], "config") || !IsWord(a[3], "start="))
        return {};
    const auto type = ParseStartType(a[4]);
    // An unknown type counts as an unknown form, so it ends as a refusal (exit code 1) and the
    // service is not touched.
    if (!type) return {};
    const ServiceStatus status = SetStartType(a[2], *type);
    if (status != ServiceStatus::kOk)
        return Failed("[SC] ChangeServiceConfig FAILED " + Code(status));
    return Done("[SC] ChangeServiceConfig SUCCESS");
}

// net continue NAME
std::optional<AdminOutcome> NetContinue(const Args& a) {
    if (a.size() != 3 || !IsTool(a[0], "net") || !IsWord(a[1], "continue")) return {};
    const ServiceStatus status = ResumeService(a[2]);
    if (status != ServiceStatus::kOk)
        return Failed("System error " + Code(status) + " has occurred.");
    return Done("The " + a[2] + " service was continued successfully.");
}

using Form = std::optional<AdminOutcome> (*)(const Args&);
constexpr Form kForms[] = {ScConfig, NetContinue, detail::ApplyAppcmd, detail::ApplyScriptHost};

}  // namespace

AdminOutcome ApplyAdminCommand(const std::vector<std::string>& arguments) {
    for (Form form : kForms) {
        if (auto outcome = form(arguments)) return *outcome;
    }
    return {1, "refused: not a command form of the set-up tools"};
}

namespace {

// The administration program's own output goes nowhere: callers read the store.
proc::StartOptions AdminStartOptions() {
    proc::StartOptions options;
    options.discard_output = true;
    return options;
}

}  // namespace

bool StartAdminCommand(const std::vector<std::string>& arguments, std::string* error) {
    return proc::StartDetached(AdminProgramPath(), arguments, AdminStartOptions(), error);
}

bool RunAdminCommand(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                     std::string* error) {
    auto child = proc::StartHidden(AdminProgramPath(), arguments, AdminStartOptions(), error);
    if (!child) return false;
    // A command that outlasts the limit is ended, yet the result is still true, because it tells
    // only that the program started. Callers learn the effect from the store.
    if (!child->Wait(limit)) child->Terminate();
    return true;
}

}  // namespace crest::iis
