#include "shell/teacher_folders.h"

#include <glog/logging.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "base/file_paths.h"
#include "base/local_time.h"
#include "platform/proc/folders.h"
#include "platform/proc/process.h"
#include "platform/text/winpath.h"
#include "shell/registry_config.h"

namespace lectern {
namespace {

namespace fs = std::filesystem;

std::string ReadFtpPath() {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, "FtpPath");
}

// Makes one folder that must not exist yet; logs and answers false otherwise.
bool MakeNew(std::string& field, const std::string& path) {
    field = path;
    if (::mkdir(path.c_str(), 0755) != 0) {
        LOG(ERROR) << "CreateDirectory failed:" << path << " (" << std::strerror(errno) << ")";
        return false;
    }
    return true;
}

// Makes the Dated folder under a name no earlier call took: `stamp`, or for
// a call within the same second `stamp` + "_2", "_3", ...
bool MakeDated(std::string& field, const std::string& teacher, const std::string& stamp) {
    constexpr int kMostInOneSecond = 100;
    for (int n = 1; n <= kMostInOneSecond; ++n) {
        field = teacher + "/" + stamp + (n == 1 ? std::string() : "_" + std::to_string(n));
        if (::mkdir(field.c_str(), 0755) == 0) return true;
        if (errno != EEXIST) break;
    }
    LOG(ERROR) << "CreateDirectory failed:" << field << " (" << std::strerror(errno) << ")";
    return false;
}

}  // namespace

std::string NativeFtpRoot(const std::string& ftp_path) {
    const std::string data = crest::proc::DataFolder();
    std::string native = crest::text::ToNativePath(ftp_path, data);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (!native.empty() && native.front() != '/') native = data + "/" + native;
    return native;
}

bool PrepareTeacherFolders(TeacherFolders& folders, const std::string& ftp_path,
                           const std::string& stamp) {
    std::string setting = ftp_path;
    if (setting.empty()) {
        LOG(INFO) << "获取FTP路径为空值！";
        setting = kDefaultFtpRoot;
    }
    const std::string root = NativeFtpRoot(setting);
    if (FileExists(root)) {
        LOG(INFO) << "C:\\CRFTP folder exisit";
    } else {
        LOG(INFO) << "C:\\CRFTP folder doesn't exisit";
        std::error_code ec;
        fs::create_directories(root, ec);
    }

    folders.Teacher = root + "/Teacher";
    if (FileExists(folders.Teacher)) {
        LOG(INFO) << "Teacher folder exisit";
    } else {
        LOG(INFO) << "Teacher folder doesn't exisit";
        if (::mkdir(folders.Teacher.c_str(), 0755) != 0) {
            LOG(ERROR) << "CreateDirectory failed:" << folders.Teacher << " ("
                       << std::strerror(errno) << ")";
            return false;
        }
    }

    return MakeDated(folders.Dated, folders.Teacher, stamp) &&
           MakeNew(folders.Data, folders.Dated + "/Data") &&
           MakeNew(folders.DownLoad, folders.Dated + "/DownLoad") &&
           MakeNew(folders.WhiteBoard, folders.Dated + "/WhiteBoard") &&
           MakeNew(folders.StudentData, folders.Dated + "/StudentData") &&
           MakeNew(folders.Temp, folders.Dated + "/Temp") &&
           MakeNew(folders.PC, folders.Data + "/PC") &&
           MakeNew(folders.UserCenter, folders.Data + "/UserCenter") &&
           MakeNew(folders.Source, folders.Data + "/Source") &&
           MakeNew(folders.Test, folders.DownLoad + "/Test");
}

bool PrepareTeacherFolders(TeacherFolders& folders) {
    return PrepareTeacherFolders(folders, ReadFtpPath(), GetLocalTimeString(2));
}

bool RunDirsweep(const std::string& ftp_path, const std::string& program_folder) {
    if (ftp_path.empty()) {
        LOG(ERROR) << "DeleteFolder: FtpPath is empty, the teacher folders are left alone";
        return false;
    }
    const std::string root = NativeFtpRoot(ftp_path);
    const std::string teacher = root + "/Teacher";
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(teacher, ec);
    if (ec || !fs::exists(status)) return true;  // nothing to delete

    const fs::path canonical_root = fs::weakly_canonical(root, ec);
    if (ec || canonical_root == canonical_root.root_path()) {
        LOG(ERROR) << "DeleteFolder: refused, the FTP root is the file-system root: " << root;
        return false;
    }
    const fs::path canonical_teacher = fs::weakly_canonical(teacher, ec);
    if (ec || fs::is_symlink(status) || !fs::is_directory(status) ||
        canonical_teacher != canonical_root / "Teacher") {
        LOG(ERROR) << "DeleteFolder: refused, not a folder inside the FTP root: " << teacher;
        return false;
    }

    const std::string cleaner = program_folder + "/dirsweep";
    std::string error;
    if (!crest::proc::StartDetached(cleaner, {canonical_teacher.string()}, {}, &error)) {
        LOG(ERROR) << "DeleteFolder: " << cleaner << " could not be started: " << error;
        return false;
    }
    LOG(INFO) << "DeleteFolder: dirsweep started on " << canonical_teacher.string();
    return true;
}

namespace {

std::mutex g_keep_mutex;  // guards g_keep_reason
std::string g_keep_reason;

}  // namespace

void KeepTeacherFolders(const std::string& reason) {
    std::lock_guard lock(g_keep_mutex);
    if (g_keep_reason.empty()) g_keep_reason = reason.empty() ? "kept" : reason;
}

bool TeacherFoldersKept() {
    std::lock_guard lock(g_keep_mutex);
    return !g_keep_reason.empty();
}

bool RunDirsweep() {
    {
        std::lock_guard lock(g_keep_mutex);
        if (!g_keep_reason.empty()) {
            LOG(WARNING) << "DeleteFolder: the teacher folders stay (" << g_keep_reason << ")";
            return true;
        }
    }
    return RunDirsweep(ReadFtpPath(), crest::proc::ProgramFolder());
}

}  // namespace lectern
