// The upload slot table, the upload threads and the batch's lesson-folder reset.
#include "deskpanel/upload_slots.h"

#include <array>
#include <fstream>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <thread>

#include "deskpanel/ftp_settings.h"
#include "deskpanel/public.h"
#include "deskpanel/recorded_download.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/safe_paths.h"
#include "ftp_internal.h"
#include "platform/thread/named_thread.h"
#include "upload_report.h"

namespace deskpanel {

// 1 means a lesson-folder reset is still due, so the first upload of the process performs one.
// FtpUpLoadFile reads the flag under g_lesson_folder_mutex and stores 0 only while holding it
// exclusively.
std::atomic<std::uint8_t> g_bResetLessonFolder{1};

namespace {

using crest::net::FtpClient;
using crest::net::FtpResult;

constexpr const char* kNoClassName = "暂无班级";
constexpr const char* kRecordedSource = "3";

std::array<CThreadUpandDownloadFile, kUploadSlotCount> UploadSlotTable;

// Held shared by every upload while it sends and exclusively by the reset of
// the lesson folder, so the reset never removes the folder under a running
// upload and no upload of a batch sends before its reset.
std::shared_mutex g_lesson_folder_mutex;

std::atomic<int> g_running_threads{0};
std::atomic<int> g_peak_threads{0};

// The release store pairs with the acquiring exchange in UpLoadFile, so whoever claims the slot
// next sees all that the previous upload wrote to it.
void ClearBusy(CThreadUpandDownloadFile& slot) { slot.m_bBusy.store(0, std::memory_order_release); }

// The Path a material is uploaded from: its folder followed by its Name
// (recorded-centre materials keep their paths).
std::string UploadPathOf(const FileItem& item) {
    if (item.Source == kRecordedSource) return item.Path;
    const std::size_t cut = item.Path.find_last_of("/\\");
    // Path "/tmp/a/old.ppt" with Name "new.ppt" gives "/tmp/a/new.ppt": the cut is at 6, and the
    // first 7 characters keep the separator. A Path without a separator gives the Name alone.
    return cut == std::string::npos ? item.Name : item.Path.substr(0, cut + 1) + item.Name;
}

// Runs with g_lesson_folder_mutex held exclusively by FtpUpLoadFile. The old folder goes first and
// is then created anew, so files of an earlier batch do not mix with this one's.
void ResetLessonFolder(const RoutineLog& log, const std::string& webService,
                       const std::string& host, const std::string& user,
                       const std::string& password, const std::string& port,
                       const std::string& teacherID, const std::string& className,
                       const std::string& targetDir) {
    Public::FtpDirDelete(host, user, password, port,
                         LessonFolderPath(targetDir, teacherID, className));
    Public::CreateFtpMultiDir(host, user, password, port, teacherID, className, targetDir);
    std::string reply;
    const int removed = Public::GetHttpServerInfo(
        reply, {webService + "Orbhall/WebApi/Teach.ashx?method=DeleteTeacherStatus&params=",
                teacherID + "|" + className});
    // The reply to the status request only picks the log text; the uploads go ahead either way.
    log.Text(removed == 1 ? "删除一条教师状态信息成功！" : "删除一条教师状态信息失败！");
}

// Steps 1 to 8 of one upload; the remote file is opened only once the local
// one has been measured and opened, and a failed transfer is removed again.
int SendOne(const RoutineLog& log, const std::string& host, const std::string& user,
            const std::string& password, const std::string& port, const std::string& teacherID,
            const std::string& className, const std::string& localFile,
            const std::string& targetDir, const std::string& remoteName) {
    if (AccountIncomplete(host, user, password, port)) {
        log.Text("服务器配置为空，请检查！");
        return 0;
    }
    log.Text(localFile + "开始上传第一步！");
    const FtpClient client(FtpAccountOf(host, user, password, port), ModuleFtpSettings());
    log.Text(localFile + "开始上传第二步！");
    const std::string remote =
        LessonFolderPath(targetDir, teacherID, className) + "/" + SafeBaseName(remoteName);
    log.Text(localFile + "开始上传第三步！");
    log.Text(localFile + "开始上传第四步！");
    const unsigned long long size = Public::FileSize(localFile);
    log.Text(localFile + "开始上传第五步！");
    // Only the kNoFileSize marker is refused here; a file of 0 bytes has a valid size and is sent.
    if (size == kNoFileSize) {
        log.Text(localFile + "无法获取文件句柄！");
        return 0;
    }
    // The temporary stream only tests that the file opens and is closed again before the transfer,
    // which is given the path.
    if (!std::ifstream(localFile, std::ios::binary).is_open()) {
        log.Text(localFile + "无法打开！");
        return 0;
    }
    log.Text(localFile + "开始上传第六步！");
    const FtpResult sent = client.Upload(localFile, remote);
    log.Text(localFile + "开始上传第七步！");
    if (!sent) {
        log.Text(FtpFailureText(sent));
        // The caller still holds the shared lock here, so this removal cannot overlap a reset of
        // the folder.
        RemovePartialUpload(client, sent, remote);
        return 0;
    }
    log.Text(localFile + "开始上传第八步！");
    log.Text(remote + "上传成功！");
    return 1;
}

// Counts a thread for as long as the object lives; the destructor takes it off again on every way
// out of the scope.
class ThreadCount {
  public:
    ThreadCount() {
        const int now = g_running_threads.fetch_add(1) + 1;
        int peak = g_peak_threads.load();
        // A failed exchange reloads peak with the stored value, so the test is made afresh. With
        // now 3 and peak 2, another thread storing 4 first makes peak 4 and ends the loop without
        // lowering it.
        while (now > peak && !g_peak_threads.compare_exchange_weak(peak, now)) {
        }
    }
    ~ThreadCount() { g_running_threads.fetch_sub(1); }
};

}  // namespace

// at() throws std::out_of_range for an index outside the table, negative ones included.
CThreadUpandDownloadFile& UploadSlot(int index) { return UploadSlotTable.at(index); }

// The slot must have been claimed (busy) beforehand, otherwise the task is not run. A claimed slot
// without a task is simply freed.
void CThreadUpandDownloadFile::Run() {
    if (!busy()) return;
    if (m_pTask) m_pTask->Run();
    ClearBusy(*this);
}

// Sends one file and gives 1 for success, 0 for failure. It also records the outcome and frees the
// slot, so a caller must not touch the slot's fields afterwards without claiming it again.
int CThreadUpandDownloadFile::FtpUpLoadFile(std::string webService, std::string host,
                                            std::string user, std::string password,
                                            std::string port, std::string teacherID,
                                            std::string className, std::string localFile,
                                            std::string targetDir, std::string remoteName) {
    const RoutineLog log("上传资料", "FtpUpLoadFile");
    // Done before the checks and the path building, so that files without a class share one named
    // folder.
    if (className.empty()) className = kNoClassName;
    int result = 0;
    const std::string name = SafeBaseName(remoteName);
    // These three become parts of the remote path, so they are checked before a reset could delete
    // or create anything with them. A refusal is recorded as kFailed below.
    if (!IsFolderPiece(teacherID) || !IsPlainRemoteName(className) || !IsPlainRemoteName(name)) {
        log.Text("教师ID、教学班名称或文件名不合法！");
    } else {
        // Leaves the loop only after a send under the shared lock with the flag at 0. If three
        // uploads start together and all read 1, one resets and stores 0, the other two find 0
        // under the exclusive lock, and all three go round again and send.
        for (;;) {
            std::shared_lock sending(g_lesson_folder_mutex);
            if (g_bResetLessonFolder.load(std::memory_order_acquire) == 0) {
                result = SendOne(log, host, user, password, port, teacherID, className, localFile,
                                 targetDir, name);
                break;
            }
            // A shared_mutex cannot turn a shared lock into an exclusive one; asking for the
            // second while holding the first would block forever.
            sending.unlock();
            std::unique_lock resetting(g_lesson_folder_mutex);
            // Tested again because another upload may have done the reset between the two locks; a
            // second one would delete files already sent.
            if (g_bResetLessonFolder.load(std::memory_order_acquire) == 1) {
                ResetLessonFolder(log, webService, host, user, password, port, teacherID, className,
                                  targetDir);
                // Stored only after the reset has returned: if it throws, the flag stays 1 and the
                // next upload tries again.
                g_bResetLessonFolder.store(0, std::memory_order_release);
            }
        }
    }
    // Recorded before the slot is freed, so whoever sees the slots idle finds this outcome already
    // in the report.
    RecordUpload(
        {localFile, remoteName, result == 1 ? UploadOutcome::kUploaded : UploadOutcome::kFailed});
    ClearBusy(*this);
    return result;
}

unsigned UploadThreadProc(CThreadUpandDownloadFile* slot) {
    // Lives until the thread procedure returns, so RunningUploadThreads may still count a thread
    // whose slot is already free.
    const ThreadCount counted;
    // Nothing may leave the thread (that would end the program): an upload
    // that throws counts as failed and frees its slot.
    try {
        slot->FtpUpLoadFile(slot->m_strWebService, slot->m_strHost, slot->m_strUser,
                            slot->m_strPassword, slot->m_strPort, slot->m_strTeacherID,
                            slot->m_strClassName, slot->m_strLocalFile, slot->m_strTargetDir,
                            slot->m_strRemoteName);
    } catch (...) {
        RoutineLog("上传资料", "FtpUpLoadFile").Text(slot->m_strLocalFile + "上传线程异常！");
        // The exception skipped the ClearBusy at the end of FtpUpLoadFile, so the slot's strings
        // are still this thread's to read; freeing comes last.
        RecordUpload({slot->m_strLocalFile, slot->m_strRemoteName, UploadOutcome::kFailed});
        ClearBusy(*slot);
    }
    return 0;
}

bool UploadSlotsIdle() { return FreeUploadSlots() == kUsedUploadSlots; }

// Looks at the first kUsedUploadSlots entries only. The number is a snapshot, and uploads ending
// or starting meanwhile can change it.
int FreeUploadSlots() {
    int free = 0;
    for (int i = 0; i < kUsedUploadSlots; ++i) {
        if (!UploadSlotTable[i].busy()) ++free;
    }
    return free;
}

// Tests the slots before the clock, so a limit of 0 still gives one look. The wait may overrun by
// up to one poll: with limit 100 ms and poll 30 ms the last look comes at about 120 ms.
bool WaitUploadSlotsIdle(std::chrono::milliseconds limit, std::chrono::milliseconds poll) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!UploadSlotsIdle()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

int RunningUploadThreads() { return g_running_threads.load(); }
int PeakUploadThreads() { return g_peak_threads.load(); }
// Starts from the threads running now rather than 0, since those will not pass the counting
// constructor again.
void ResetPeakUploadThreads() { g_peak_threads.store(g_running_threads.load()); }

// Starts the uploads and returns without waiting for them. A skipped material is recorded here,
// one handed to a thread is recorded there.
void Public::UpLoadFile(std::string webService, std::string host, std::string user,
                        std::string password, std::string port, std::string teacherID,
                        std::string className, std::vector<FileItem> materials,
                        std::string targetDir) {
    const RoutineLog log("上传资料函数", "UpLoadFile");
    log.Entry();
    log.Value("WS地址:", webService);
    log.Value("FTP服务器地址:", host);
    log.Value("FTP服务器用户名:", user);
    // Only the label is passed, so the password itself stays out of the log.
    log.Secret("FTP服务器密码:");
    log.Value("FTP服务器端口:", port);
    log.Value("教师ID:", teacherID);
    log.Value("教学班名称:", className);
    log.Value("上传至FTP服务器目录:", targetDir);
    BeginUploadBatch();
    for (FileItem& item : materials) {
        // The file the teacher picked, of which Path is the lesson's copy.
        const std::string picked = item.OrigPath;
        if (item.Source != kRecordedSource) {
            item.Path = UploadPathOf(item);
            item.OrigPath = item.Path;
        }
        // A recorded-centre address still carries its account: it is no local
        // file, and its text never reaches the log.
        const bool address = item.Path.find("://") != std::string::npos;
        const unsigned long long size = address ? kNoFileSize : FileSize(item.Path);
        // kNoFileSize here means there is no separate original to compare with, which switches off
        // both checks of a damaged copy.
        const unsigned long long picked_size =
            address || picked.empty() || picked == item.Path ? kNoFileSize : FileSize(picked);
        if (size == kNoFileSize && picked_size != kNoFileSize) {
            // The teacher's file is there, the lesson's copy of it is not (a
            // full disk): the lesson cannot be saved whole.
            log.Text("文件" + picked + "的副本" + item.Path + "无法读取，未上传！");
            RecordUpload({item.Path, item.Name, UploadOutcome::kFailed});
            continue;
        }
        if (size == kNoFileSize) {
            log.Text("文件" + (address ? MaskRecordedCenterPath(item.Path) : item.Path) +
                     "无法读取，未上传！");
            RecordUpload({item.Path, item.Name, UploadOutcome::kUnreadable});
            continue;
        }
        // A copy of 0 bytes beside an original of 5000 fails; if the original is empty too, the
        // file goes on to be sent.
        if (size == 0 && picked_size != kNoFileSize && picked_size > 0) {
            // An empty copy of a file that is not empty is a copy cut short.
            log.Text("文件" + item.Path + "是" + picked + "的空副本，未上传！");
            RecordUpload({item.Path, item.Name, UploadOutcome::kFailed});
            continue;
        }
        if (size > kUploadSizeLimit) {
            log.Text("文件" + item.Path + "超过20M，未上传！");
            RecordUpload({item.Path, item.Name, UploadOutcome::kTooLarge});
            continue;
        }
        CThreadUpandDownloadFile* slot = nullptr;
        for (int i = 0; i < kUsedUploadSlots && slot == nullptr; ++i) {
            std::uint8_t idle = 0;
            // Claims the slot in one atomic step, so two batches cannot take the same one. A
            // failed exchange overwrites idle with the value found, hence a fresh 0 each round.
            if (UploadSlotTable[i].m_bBusy.compare_exchange_strong(idle, 1,
                                                                   std::memory_order_acq_rel)) {
                slot = &UploadSlotTable[i];
            }
        }
        // There is no waiting for a slot: the file is skipped, and the next one searches again.
        if (slot == nullptr) {
            log.Text("没有空闲的上传线程，文件" + item.Path + "未上传！");
            RecordUpload({item.Path, item.Name, UploadOutcome::kNoFreeSlot});
            continue;
        }
        // Filled after the claim and before the thread starts, so the new thread sees complete
        // values.
        slot->m_strWebService = webService;
        slot->m_strHost = host;
        slot->m_strUser = user;
        slot->m_strPassword = password;
        slot->m_strPort = port;
        slot->m_strTeacherID = teacherID;
        slot->m_strClassName = className;
        slot->m_strLocalFile = item.Path;
        slot->m_strTargetDir = targetDir;
        slot->m_strRemoteName = item.Name;
        try {
            std::thread thread = crest::thread::StartNamed("upload-slot", &UploadThreadProc, slot);
            slot->m_dwThreadID =
                static_cast<std::uint32_t>(std::hash<std::thread::id>{}(thread.get_id()));
            // Nobody joins the thread; its end shows in the slot's busy flag. Destroying a thread
            // object still joinable would end the program.
            thread.detach();
        } catch (const std::system_error&) {
            log.Text("创建上传线程失败，文件" + item.Path + "未上传！");
            RecordUpload({item.Path, item.Name, UploadOutcome::kFailed});
            // No thread exists to free the slot, so it is given back here.
            ClearBusy(*slot);
        }
    }
    log.Exit();
}

}  // namespace deskpanel
