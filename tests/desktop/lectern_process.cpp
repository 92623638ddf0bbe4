/*
 * Runs the teacher program as a child process whose program folder, probe socket and log all lie
 * under one run folder. Start fills the program folder, closes the probe folder to others and
 * launches the child last, with an environment that points it at both. A step that fails leaves
 * its reason in error_ and ends Start with false.
 */
#include "lectern_process.h"

#include <sys/stat.h>

#include <filesystem>

#include "harness/files.h"
#include "harness/program_folder.h"
#include "harness/wait_until.h"
#include "platform/ui/ui_probe.h"

namespace desktop {

LecternProcess::LecternProcess(std::string folder)
    : folder_(std::move(folder)),
      program_folder_(folder_ + "/bin"),
      probe_socket_(folder_ + "/probe/ui.sock"),
      log_(folder_ + "/lectern.log") {}

LecternProcess::~LecternProcess() { Stop(); }

bool LecternProcess::Start(const std::string& build_bin, const std::string& display,
                           const std::vector<std::string>& env) {
    if (!crest::harness::MakeProgramFolder(build_bin, program_folder_, {"pub"}, &error_))
        return false;
    // The probe answers only inside a folder that no other user can enter.
    const std::string probe_folder = std::filesystem::path(probe_socket_).parent_path();
    std::filesystem::create_directories(probe_folder);
    // create_directories leaves the mode to the umask, and a folder that is already there keeps
    // its own, so the mode is set here, before the child runs.
    if (::chmod(probe_folder.c_str(), 0700) != 0) {
        error_ = "cannot make " + probe_folder + " private";
        return false;
    }
    std::vector<std::string> all = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                    std::string(crest::ui::kUiProbeVariable) + "=" + probe_socket_,
                                    "CRESTHALL_PROGRAM_DIR=" + program_folder_};
    all.insert(all.end(), env.begin(), env.end());
    // The binary runs from build_bin itself; program_folder_ reaches it through the environment
    // alone.
    if (!child_.Start({build_bin + "/lectern"}, log_, log_, all)) {
        error_ = "lectern could not be started from " + build_bin;
        return false;
    }
    return true;
}

bool LecternProcess::WaitForExit(std::chrono::milliseconds timeout) {
    return crest::harness::WaitUntil([this] { return !child_.Running(); }, timeout,
                                     std::chrono::milliseconds(50));
}

std::string LecternProcess::LogTail(std::size_t bytes) const {
    return crest::harness::ReadFileTail(log_, bytes);
}

}  // namespace desktop
