// Public's local folders, drives and files.
#include <sys/stat.h>
#include <QString>

#include <filesystem>

#include "deskpanel/drives.h"
#include "deskpanel/module_state.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFixedDisks = "硬盘";
constexpr const char* kRemovableDrives = "U盘";
constexpr char kLocalFileSource = '0';  // the one-character source code "0"

std::string Join(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Adds the owner's write permission, as clearing a read-only attribute does.
void MakeWritable(const fs::path& path) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write,
                    fs::perm_options::add | fs::perm_options::nofollow, ec);
}

}  // namespace

// Lists one level of the folder without descending. Subfolders are added with Source left empty,
// files with Source "0", and only when their extension is supported and they are not empty. Items
// are appended, so whatever *entries already holds stays; a null entries is accepted and yields
// nothing.
void Public::TraverseDirectory(std::string folder, std::vector<FileItem>* entries) {
    const RoutineLog log("遍历目录下的所有文件函数", "TraverseDirectory");
    log.Entry();
    log.Value("目录:", folder);
    std::error_code ec;
    // The error_code form reports a missing or unreadable folder through ec instead of throwing.
    fs::directory_iterator it(folder, ec);
    if (ec) {
        log.Text("搜索第一个文件失败！");
        return;
    }
    const std::vector<std::string> extensions = SupportedExtensionList();
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;  // hidden
        FileItem item;
        item.Name = name;
        item.Path = Join(folder, name);
        item.OrigPath = item.Path;
        std::error_code type_ec;
        if (it->is_directory(type_ec)) {
            if (entries) entries->push_back(std::move(item));
            continue;
        }
        if (!it->is_regular_file(type_ec)) continue;  // devices, sockets, broken links
        const std::size_t dot = name.rfind('.');
        // Taken from the last dot, dot included: "a.tar.gz" gives ".gz". A name without a dot is
        // compared whole, so "README" passes only if the list holds that very word.
        const std::string extension = dot == std::string::npos ? name : name.substr(dot);
        if (StringFindFromVector(extension, extensions) != 1) continue;
        // Skips empty files, and also those whose size cannot be read.
        if (it->file_size(type_ec) == 0 || type_ec) continue;
        item.Source.assign(1, kLocalFileSource);
        if (entries) entries->push_back(std::move(item));
    }
    log.Exit();
}

// Returns 1 when an entry equals the whole text, ignoring case, and 0 otherwise: ".JPG" matches
// ".jpg", while "jpg" does not.
int Public::StringFindFromVector(std::string text, std::vector<std::string> list) {
    const RoutineLog log("从字符串容器中匹配某个字符串函数", "StringFindFromVector");
    log.Entry();
    log.Value("匹配字符串:", text);
    // Compared as Unicode through QString, so that case is also ignored for letters outside ASCII,
    // which a bytewise comparison of UTF-8 would miss.
    const QString wanted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (const std::string& entry : list) {
        const QString candidate =
            QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
        if (wanted.compare(candidate, Qt::CaseInsensitive) == 0) {
            log.Exit();
            return 1;
        }
    }
    return 0;
}

// Appends one item for each mounted drive of the wanted kind, using the mount point as both name
// and path. The kind has to equal one of the two labels above exactly; other text adds nothing.
void Public::GetDiskInfo(std::string kind, std::vector<FileItem>* entries) {
    const RoutineLog log("获取磁盘名称函数", "GetDiskInfo");
    log.Entry();
    log.Value("类型:", kind);
    DriveKind wanted;
    if (kind == kFixedDisks) {
        wanted = DriveKind::kFixed;
    } else if (kind == kRemovableDrives) {
        wanted = DriveKind::kRemovable;
    } else {
        log.Exit();
        return;
    }
    for (const Drive& drive : ListDrives()) {
        if (drive.kind != wanted || !entries) continue;
        FileItem item;
        item.Name = drive.mount_point;
        item.Path = drive.mount_point;
        entries->push_back(std::move(item));
    }
    log.Exit();
}

// Returns 1 when the target stands afterwards and 0 when the copy failed. A target that already
// exists counts as success and is neither compared nor overwritten, so repeating a call is cheap.
int Public::FileCopy(std::string source, std::string target) {
    const RoutineLog log("复制文件函数", "FileCopy");
    log.Entry();
    log.Value("源文件路径:", source);
    log.Value("复制后的路径:", target);
    std::error_code ec;
    if (fs::exists(target, ec)) return 1;
    const fs::path parent = fs::path(target).parent_path();
    // An error here is not examined by itself: without the folder, copy_file fails and reports it.
    if (!parent.empty()) fs::create_directories(parent, ec);
    ec.clear();
    fs::copy_file(source, target, fs::copy_options::none, ec);
    log.Value("FileCopy返回值:", std::to_string(ec.value()));
    if (ec) {
        // A copy cut short (a full disk) must not stand as a copy: the next
        // call would take it for one, and a lesson would show and upload it.
        std::error_code removed;
        fs::remove(target, removed);
        return 0;
    }
    log.Exit();
    return 1;
}

// Empties the folder depth first and, with removeSelf, removes the folder too. Failures on single
// entries are logged and the walk goes on, so one stubborn file does not keep the others.
void Public::DoRemoveDirectory(std::string folder, bool removeSelf) {
    const RoutineLog log("删除目录函数", "DoRemoveDirectory");
    log.Entry();
    log.Value("待删除的目录:", folder);
    std::error_code ec;
    // On POSIX systems, removing an entry needs write permission on the folder that holds it, so
    // this comes before the walk.
    MakeWritable(folder);
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    bool complete = true;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            complete = false;
            break;
        }
        const std::string name = it->path().filename().string();
        // Names starting with a dot are kept. A folder that contains one is therefore not empty,
        // and its own removal fails and is logged.
        if (!name.empty() && name.front() == '.') continue;
        const std::string path = Join(folder, name);
        std::error_code entry_ec;
        // A link is removed itself; what it points to is never entered.
        const bool directory = it->is_directory(entry_ec) && !it->is_symlink(entry_ec);
        // Called with false because the fs::remove below takes the emptied subfolder away and logs
        // a failure under its path.
        if (directory) DoRemoveDirectory(path, false);
        MakeWritable(path);
        entry_ec.clear();
        fs::remove(path, entry_ec);
        if (entry_ec) log.Text("删除目录:" + path + "失败！");
    }
    if (complete && removeSelf) {
        fs::remove(folder, ec);
        if (ec) log.Text("删除目录:" + folder + "失败！");
    }
    log.Exit();
}

// Adds read and write for owner and group, plus search permission on folders, and takes no
// existing bit away: a file with 0644 becomes 0664, a folder with 0700 becomes 0770. Returns 1 on
// success and 0 otherwise.
int Public::EnableFileAccountPrivilege(std::string path) {
    const RoutineLog log("添加用户函数", "EnableFileAccountPrivilege");
    log.Entry();
    log.Value("文件路径:", path);
    log.Value("用户名:", "owner,group");
    struct stat info {};
    // lstat looks at the link itself; links are refused because chmod would follow them and change
    // the target.
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return 0;
    mode_t mode = info.st_mode | S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
    if (S_ISDIR(info.st_mode)) mode |= S_IXUSR | S_IXGRP;
    // st_mode also carries the file type, so the mask keeps just the permission, set-id and sticky
    // bits for chmod.
    const int result = ::chmod(path.c_str(), mode & 07777) == 0 ? 1 : 0;
    log.ExitWith("->");
    return result;
}

// Applies EnableFileAccountPrivilege to the folder and everything below it. The folder itself
// comes first, so that one its owner could not list becomes readable before the walk. Results are
// ignored, and an entry that cannot be changed does not stop the rest.
void GrantTreeAccess(const std::string& folder) {
    Public::EnableFileAccountPrivilege(folder);
    std::error_code ec;
    // symlink_status does not follow links, so a link passed as the folder is not walked.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path path = it->path();
        std::error_code type_ec;
        // Skipping links keeps the recursion inside the tree and free of loops, as is_directory
        // would follow a link to a folder.
        if (fs::is_symlink(it->symlink_status(type_ec))) continue;
        if (it->is_directory(type_ec)) {
            GrantTreeAccess(path.string());
        } else {
            Public::EnableFileAccountPrivilege(path.string());
        }
    }
}

}  // namespace deskpanel
