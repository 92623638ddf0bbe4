// The upload report of the current batch.
#include <algorithm>
#include <atomic>
#include <mutex>

#include "upload_report.h"

namespace deskpanel {
namespace {

std::mutex g_report_mutex;  // guards g_report
std::vector<UploadRecord> g_report;
// Atomic because it is set and read without g_report_mutex.
std::atomic<bool> g_new_report{false};  // the next upload call starts a new report

bool IsSkip(UploadOutcome outcome) {
    return outcome == UploadOutcome::kTooLarge || outcome == UploadOutcome::kUnreadable ||
           outcome == UploadOutcome::kNoFreeSlot;
}

}  // namespace

// Keeps one record per pair of local path and remote name. A newer record takes the older one's
// place and moves to the end of the report.
void RecordUpload(UploadRecord record) {
    std::lock_guard lock(g_report_mutex);
    auto same = std::find_if(g_report.begin(), g_report.end(), [&](const UploadRecord& r) {
        return r.local_path == record.local_path && r.remote_name == record.remote_name;
    });
    if (same == g_report.end()) {
        g_report.push_back(std::move(record));
        return;
    }
    // A skip does not undo an earlier upload of the same pair, so WasUploaded stays true. A
    // kFailed record does replace it.
    if (same->outcome == UploadOutcome::kUploaded && IsSkip(record.outcome)) return;
    g_report.erase(same);
    g_report.push_back(std::move(record));
}

// Returns a copy made under the lock, so callers can walk it while uploads go on.
std::vector<UploadRecord> UploadReport() {
    std::lock_guard lock(g_report_mutex);
    return g_report;
}

bool WasUploaded(const std::string& local_path, const std::string& remote_name) {
    std::lock_guard lock(g_report_mutex);
    return std::any_of(g_report.begin(), g_report.end(), [&](const UploadRecord& r) {
        return r.local_path == local_path && r.remote_name == remote_name &&
               r.outcome == UploadOutcome::kUploaded;
    });
}

bool UploadFailed(const std::string& local_path, const std::string& remote_name) {
    std::lock_guard lock(g_report_mutex);
    return std::any_of(g_report.begin(), g_report.end(), [&](const UploadRecord& r) {
        return r.local_path == local_path && r.remote_name == remote_name &&
               r.outcome == UploadOutcome::kFailed;
    });
}

// Only sets the flag; the old report stays readable until the next batch begins.
void StartNewReportAtNextUpload() { g_new_report.store(true); }

void BeginUploadBatch() {
    // The exchange lets just one of several simultaneous callers clear the report.
    // ClearUploadReport takes the mutex itself, so it must not be held here.
    if (g_new_report.exchange(false)) ClearUploadReport();
}

void ClearUploadReport() {
    std::lock_guard lock(g_report_mutex);
    g_report.clear();
}

}  // namespace deskpanel
