#pragma once
// What every start of LibreOffice needs: its program, a run folder, a
// profile with macros off, the child's environment, and the end of a program
// that is cut off.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/proc/process.h"

namespace crest::office {

// A temporary folder ("crest-office-XXXXXX" under the temporary folder)
// removed with everything in it when the object goes.
class RunFolder {
  public:
    RunFolder();
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& path() const { return path_; }  // empty when none could be made

  private:
    std::string path_;
};

// file:// URL of a local path, bytes outside the unreserved set percent-encoded.
std::string FileUrl(const std::string& path);

// The folder of the real program behind `soffice` (the launcher is a link).
std::filesystem::path ProgramFolderOf(const std::string& soffice);

// The program to start: soffice.bin beside the real soffice when it is there
// (the launcher script would leave it running when a run is cut off), else
// what was found.
std::string OfficeProgram(const std::string& soffice);

// Makes `profile`/user with the settings that keep macros off; false when
// they could not be written.
bool WriteProfileSettings(const std::filesystem::path& profile);

// The caller's environment with the temporary folders pointing into `tmp`.
std::vector<std::string> ChildEnvironment(const std::string& tmp);

// Ends a program that is cut off: it is stopped, so that the pipe it listens
// on is read while it cannot make another, then killed and reaped; the pipe
// it had no chance to remove goes after it.
void EndOfficeProgram(crest::proc::Child& child);

}  // namespace crest::office
