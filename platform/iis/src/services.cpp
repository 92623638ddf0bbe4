/*
 * Service records live in the table iis_services, looked up by the folded name, and their
 * simulated state changes there. Starting, resuming and setting the start type share one path:
 * load the record, let a small rule accept or refuse, and store it only on acceptance. Defining
 * and removing write directly, without loading first. Outcomes come back as a ServiceStatus, with
 * database failures kept apart from refusals.
 */
#include "platform/iis/services.h"

#include "database.h"

namespace crest::iis {
namespace {

using detail::Db;
using detail::Fold;

// An empty result with `*ok` true means there is no such service; with `*ok` false the query
// itself failed.
std::optional<ServiceRecord> Load(Db& db, std::string_view name, bool* ok) {
    auto q = db.Prepare(
        "SELECT name, state, start_type, start_ok, resume_ok FROM iis_services WHERE fold = ?1");
    q.Bind(1, Fold(name));
    std::optional<ServiceRecord> record;
    if (q.Next()) {
        // The column numbers follow the order of the SELECT list, so the two must change together.
        record = ServiceRecord{q.Text(0), static_cast<ServiceState>(q.Int(1)),
                               static_cast<StartType>(q.Int(2)), q.Int(3) != 0, q.Int(4) != 0};
    }
    *ok = q.ok();
    return record;
}

bool Store(Db& db, const ServiceRecord& r) {
    auto s = db.Prepare(
        "INSERT OR REPLACE INTO iis_services(fold, name, state, start_type, start_ok, resume_ok)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    // Must be the same folding that Load and RemoveService search by, or the row would not be
    // found again.
    s.Bind(1, Fold(r.name))
        .Bind(2, r.name)
        .Bind(3, static_cast<std::int64_t>(r.state))
        .Bind(4, static_cast<std::int64_t>(r.start_type))
        .Bind(5, r.start_succeeds ? 1 : 0)
        .Bind(6, r.resume_succeeds ? 1 : 0);
    return s.Run();
}

// Loads the named service, lets `change` decide the outcome and stores the
// record when the outcome is kOk.
ServiceStatus Change(std::string_view name,
                     const std::function<ServiceStatus(ServiceRecord&)>& change) {
    ServiceStatus status = ServiceStatus::kStoreFailed;
    const bool ok = detail::Write([&](Db& db) {
        bool read = false;
        auto record = Load(db, name, &read);
        if (!read) return false;
        if (!record) {
            status = ServiceStatus::kDoesNotExist;
            return true;
        }
        status = change(*record);
        // A refusal returns true because the database did its work; false is kept for failed reads
        // and writes.
        return status != ServiceStatus::kOk || Store(db, *record);
    });
    // `change` may have set kOk before the store failed, so a failed write overrides whatever
    // status was noted.
    return ok ? status : ServiceStatus::kStoreFailed;
}

}  // namespace

ServiceStatus DefineService(const ServiceRecord& record) {
    if (record.name.empty()) return ServiceStatus::kDoesNotExist;
    return detail::Write([&](Db& db) { return Store(db, record); }) ? ServiceStatus::kOk
                                                                    : ServiceStatus::kStoreFailed;
}

ServiceStatus RemoveService(std::string_view name) {
    ServiceStatus status = ServiceStatus::kStoreFailed;
    const bool ok = detail::Write([&](Db& db) {
        auto s = db.Prepare("DELETE FROM iis_services WHERE fold = ?1");
        if (!s.Bind(1, Fold(name)).Run()) return false;
        // Deleting nothing is no SQL error, so the number of changed rows tells whether the
        // service existed.
        status = db.Changes() > 0 ? ServiceStatus::kOk : ServiceStatus::kDoesNotExist;
        return true;
    });
    return ok ? status : ServiceStatus::kStoreFailed;
}

// Returns nullopt both for an unknown name and for a failed read.
std::optional<ServiceRecord> FindService(std::string_view name) {
    std::optional<ServiceRecord> record;
    detail::Read([&](Db& db) {
        bool ok = false;
        record = Load(db, name, &ok);
        return ok;
    });
    return record;
}

ServiceStatus StartService(std::string_view name) {
    return Change(name, [](ServiceRecord& r) {
        // Checked before the start type, so a running service that is disabled reports
        // kAlreadyRunning. A paused one does too, and needs ResumeService.
        if (r.state != ServiceState::kStopped) return ServiceStatus::kAlreadyRunning;
        if (r.start_type == StartType::kDisabled) return ServiceStatus::kDisabled;
        if (!r.start_succeeds) return ServiceStatus::kStartFailed;
        r.state = ServiceState::kRunning;
        return ServiceStatus::kOk;
    });
}

ServiceStatus ResumeService(std::string_view name) {
    return Change(name, [](ServiceRecord& r) {
        if (r.state != ServiceState::kPaused) return ServiceStatus::kNotActive;
        if (!r.resume_succeeds) return ServiceStatus::kStartFailed;
        r.state = ServiceState::kRunning;
        return ServiceStatus::kOk;
    });
}

ServiceStatus SetStartType(std::string_view name, StartType type) {
    return Change(name, [type](ServiceRecord& r) {
        // The state stays as it is: a running service set to kDisabled keeps running, and
        // StartService refuses it only once it is stopped.
        r.start_type = type;
        return ServiceStatus::kOk;
    });
}

}  // namespace crest::iis
