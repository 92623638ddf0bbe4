#include "lecture/lecture_materials.h"

#include <glog/logging.h>

#include <algorithm>
#include <cctype>

#include "base/file_paths.h"
#include "base/text_helpers.h"
#include "console/console_owner.h"
#include "console/shell_bindings.h"
#include "platform/text/profile.h"

namespace lectern {
namespace {

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// A bare file name: the joined path stays inside the folder.
bool IsPlainName(const std::string& name) {
    return name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

}  // namespace

std::string ReadBoothImages(const std::string& pc_folder) {
    return crest::text::ReadProfileString(InFolder(pc_folder, "class.ini"), "ClassSet", "Imgs");
}

std::vector<FileItem> BoothPictureItems(const std::string& imgs, const std::string& pc_folder) {
    std::vector<FileItem> items;
    for (const std::string& name : SplitString(imgs, '|')) {
        if (name.empty()) continue;
        if (!IsPlainName(name)) {
            LOG(ERROR) << "展台图片名不在展台文件夹内，已跳过：" << name;
            continue;
        }
        items.push_back({name, kBoothPictureSource, name, InFolder(pc_folder, name), ""});
    }
    return items;
}

std::string LowerExtension(const std::string& path) {
    const std::string name = GetFileNameFromPath(path);
    if (name.find('.') == std::string::npos) return "";
    std::string ext = GetFileExtension(name);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

FileItem ReturnedPictureItem(const std::string& path) {
    const std::string name = GetFileNameFromPath(path);
    return {name, kReturnedPictureSource, name, path, ""};
}

const FileItem* FindByPath(const std::vector<FileItem>& materials, const std::string& path) {
    const auto it = std::find_if(materials.begin(), materials.end(),
                                 [&](const FileItem& item) { return item.Path == path; });
    return it == materials.end() ? nullptr : &*it;
}

std::vector<FileItem> NotYetInLesson(const std::vector<FileItem>& picked,
                                     const std::vector<FileItem>& lesson) {
    std::vector<FileItem> fresh;
    for (const FileItem& item : picked)
        if (FindByPath(lesson, item.Path) == nullptr) fresh.push_back(item);
    return fresh;
}

std::vector<FileItem> LessonMaterials(ConsoleOwner& console) {
    std::lock_guard lock(console.Classroom().materials_mutex);
    return console.Classroom().m_vecMaterials;
}

int AppendToLesson(ConsoleOwner& console, const std::vector<FileItem>& items) {
    std::lock_guard lock(console.Classroom().materials_mutex);
    auto& materials = console.Classroom().m_vecMaterials;
    materials.insert(materials.end(), items.begin(), items.end());
    return static_cast<int>(materials.size());
}

bool RemoveFromLesson(ConsoleOwner& console, const std::string& path, FileItem* removed) {
    std::lock_guard lock(console.Classroom().materials_mutex);
    auto& materials = console.Classroom().m_vecMaterials;
    const auto it = std::find_if(materials.begin(), materials.end(),
                                 [&](const FileItem& item) { return item.Path == path; });
    if (it == materials.end()) return false;
    if (removed != nullptr) *removed = *it;
    materials.erase(it);
    return true;
}

void UploadLessonFiles(ConsoleOwner& console, const std::vector<FileItem>& items) {
    const ConsoleState& state = console.Console();
    const FtpServerInfo& ftp = state.platform.m_ftpServer;
    console.Bindings().CallUpLoadClassFile(state.platform.m_strWebBase, ftp.Url, ftp.UserName,
                                           ftp.UserPwd, state.login.m_user.UserID,
                                           state.course.m_strComboClass, items);
}

}  // namespace lectern
