// The share worker's copy: each file goes to a hidden name in the share
// folder first and then over the file of its name there, so a pupil never
// fetches a half-written file and a re-shared file is never left stale.
#include <filesystem>
#include <system_error>

#include "deskpanel/board/pupil_post.h"
#include "deskpanel/materials/share_logic.h"
#include "deskpanel/module_logger.h"
#include "deskpanel/public.h"
#include "platform/proc/folders.h"
#include "platform/text/winpath.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

void Log(const std::string& text, const char* routine = "MaterialShareWnd::CopyMaterial") {
    WriteLogLine("MaterialShareWnd.cpp", __LINE__, routine, text);
}

// Returns true once the target is in place. The error_code overloads report failures through ec,
// so these filesystem calls do not throw on a failed operation.
bool CopyOne(const std::string& source, const std::string& folder, const std::string& name) {
    const std::string target = folder + "/" + name;
    std::error_code ec;
    // Picked from the share folder itself: it is there already.
    if (fs::equivalent(source, target, ec)) return true;
    // The temporary file lies in the same folder as the target, so the rename stays within one
    // directory. "a.doc" goes by way of ".a.doc.sharing".
    const std::string part = folder + "/." + name + ".sharing";
    // Clears a leftover from an earlier broken copy. The result is ignored, since usually there is
    // nothing to remove.
    fs::remove(part, ec);
    if (Public::FileCopy(source, part) == 0) return false;
    fs::rename(part, target, ec);
    if (ec) {
        // A failed rename leaves the temporary file behind, so it is deleted here. The target has
        // not been replaced at this point.
        fs::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace

// An absolute folder is used as it stands. Others are converted against the data folder and, if
// the result is still not absolute, placed below it. An empty result means that there is no data
// folder to resolve against.
std::string ShareFolderOnDisk(const std::string& folder) {
    if (!folder.empty() && folder.front() == '/') return folder;
    const std::string data = crest::proc::DataFolder();
    if (data.empty()) return {};
    const std::string native = crest::text::ToNativePath(folder, data);
    return !native.empty() && native.front() == '/' ? native : data + "/" + native;
}

// Stops at the first file that fails and returns false; files copied before it stay in the folder.
// An empty list succeeds even when the folder cannot be resolved, as there is nothing to copy.
bool CopySharedFiles(const std::vector<SharedFileEntry>& entries, const std::string& given) {
    const std::string folder = ShareFolderOnDisk(given);
    if (folder.empty() && !entries.empty()) {
        Log("文件复制到目录" + given + "失败！");
        return false;
    }
    for (const SharedFileEntry& e : entries) {
        const std::string name = SharedFileName(e.Path);
        const std::string target = folder + "/" + name;
        if (!CopyOne(e.Path, folder, name)) {
            Log("文件" + e.Path + "复制到" + target + "失败！");
            Log("文件复制到目录" + folder + "失败！");
            return false;
        }
        Log("文件" + e.Path + "复制到" + target + "成功！");
    }
    return true;
}

// The result tells only whether the message was posted, not whether pupils fetched anything.
bool ShareMaterialList(const std::vector<SharedFileEntry>& entries, crest::win::ThreadId host) {
    const char* routine = "MaterialShareWnd::ShareMaterialList";
    const bool posted = PostToPupils(host, FileDownloadListText(entries));
    Log(posted ? "资料共享:Post Message success,WM_MSG_SEND"
               : "资料共享:Post Message failed,WM_MSG_SEND",
        routine);
    Log(posted ? "文件共享成功！" : "文件共享失败！", routine);
    return posted;
}

ShareOutcome CopyAndSend(const std::vector<SharedFileEntry>& entries, const std::string& folder,
                         crest::win::ThreadId host) {
    ShareOutcome outcome;
    outcome.copied = CopySharedFiles(entries, folder);
    // The list goes out only after the whole copy has succeeded, so pupils are not told of files
    // that are not in the folder yet.
    if (outcome.copied) outcome.posted = ShareMaterialList(entries, host);
    return outcome;
}

}  // namespace deskpanel
