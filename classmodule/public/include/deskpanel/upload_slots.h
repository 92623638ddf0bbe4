#pragma once
// The lesson material uploads: a fixed table of upload slots, one thread per
// file, the once-per-batch reset of the teacher's lesson folder on the server,
// and the busy flags through which the save-lesson waiting window learns that
// every upload has ended.
//
// Batch: g_bResetLessonFolder is 1 at load and after each finished save. The
// first upload thread of a batch deletes the lesson folder and the teacher's
// status record and creates the folder again; it does so only while no other
// upload is sending, and the uploads of the batch start sending only after it.
//
// The upload report tells which materials of the batch were sent, which
// failed and which were skipped (too large, unreadable, no free slot); the
// saved lesson lists only the sent ones.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace deskpanel {

class Runnable {
  public:
    virtual ~Runnable() = default;
    virtual void Run() = 0;
};

// One upload slot. A busy slot's texts belong to its thread.
class CThreadUpandDownloadFile : public Runnable {
  public:
    CThreadUpandDownloadFile() = default;
    ~CThreadUpandDownloadFile() override = default;

    // Runs the task, if any, while the busy flag is set, then clears the flag.
    // Uploads do not use it.
    void Run() override;

    // Uploads one file (the ten texts in the slot's order) and clears the busy
    // flag on every way out. 1 when the file was sent.
    int FtpUpLoadFile(std::string webService, std::string host, std::string user,
                      std::string password, std::string port, std::string teacherID,
                      std::string className, std::string localFile, std::string targetDir,
                      std::string remoteName);

    bool busy() const { return m_bBusy.load(std::memory_order_acquire); }

    std::atomic<std::uint32_t> m_dwThreadID{0};
    std::unique_ptr<Runnable> m_pTask;  // always empty for uploads
    std::string m_strName;
    std::atomic<std::uint8_t> m_bBusy{0};
    std::string m_strWebService;
    std::string m_strHost;
    std::string m_strUser;
    std::string m_strPassword;
    std::string m_strPort;
    std::string m_strTeacherID;
    std::string m_strClassName;
    std::string m_strLocalFile;
    std::string m_strTargetDir;
    std::string m_strRemoteName;
};

inline constexpr int kUploadSlotCount = 260;
inline constexpr int kUsedUploadSlots = 50;
// Largest material that is uploaded, in bytes (20 MiB).
inline constexpr unsigned long long kUploadSizeLimit = 20971520ULL;

// The slot table; uploads use indices 0 to kUsedUploadSlots - 1.
CThreadUpandDownloadFile& UploadSlot(int index);

// 1 while the next upload must reset the lesson folder first.
extern std::atomic<std::uint8_t> g_bResetLessonFolder;

// The thread entry of a slot: copies its texts and uploads. Returns 0.
unsigned UploadThreadProc(CThreadUpandDownloadFile* slot);

// True when none of the used slots is busy.
bool UploadSlotsIdle();
// Number of used slots whose busy flag is clear.
int FreeUploadSlots();
// Polls every `poll` until the used slots are idle or `limit` passed.
bool WaitUploadSlotsIdle(std::chrono::milliseconds limit,
                         std::chrono::milliseconds poll = std::chrono::milliseconds(100));

// Upload threads running now, and the most that ran at once since the last
// ResetPeakUploadThreads.
int RunningUploadThreads();
int PeakUploadThreads();
void ResetPeakUploadThreads();

// What became of one material of the batch.
enum class UploadOutcome {
    kUploaded,    // on the server
    kFailed,      // could not be sent (see the log for why), or its copy is missing or empty
    kTooLarge,    // larger than kUploadSizeLimit: skipped
    kUnreadable,  // missing or held open for writing: skipped
    kNoFreeSlot,  // every slot was busy: skipped
};

struct UploadRecord {
    std::string local_path;   // the material's rewritten Path
    std::string remote_name;  // the material's Name
    UploadOutcome outcome = UploadOutcome::kFailed;
    bool operator==(const UploadRecord&) const = default;
};

// The records of the current batch, in the order they were made; a later
// record of the same file replaces an earlier one.
std::vector<UploadRecord> UploadReport();
// True when the report holds the file as sent.
bool WasUploaded(const std::string& local_path, const std::string& remote_name);
// True when the report holds the file as failed: it was to be sent and could
// not be (a transfer that failed, a copy of the lesson's that is missing or
// empty while the teacher's file is not). Skips are no failures.
bool UploadFailed(const std::string& local_path, const std::string& remote_name);
// Starts a new report (the saved lesson does this when it has read it).
void ClearUploadReport();
// The next Public::UpLoadFile starts a new report (the save's waiting window
// asks for it once a save ended, saved or not): the next lesson's failures
// are its own.
void StartNewReportAtNextUpload();

}  // namespace deskpanel
