#pragma once
// The teacher's dated working folders under the local FTP root, and the
// start of the folder cleaner on them when the program ends.
//
// The FTP root is the program key's "FtpPath", a Windows path as the
// installer writes it ("C:\CRFTP"): a drive letter maps to a folder under
// the data folder, a relative path is taken under the data folder.

#include <string>

namespace lectern {

struct TeacherFolders {
    std::string Teacher;      // FTP root/Teacher
    std::string Dated;        // Teacher/<YYYYMMDD_hhmmss of the call>[_n]
    std::string Data;         // Dated/Data
    std::string DownLoad;     // Dated/DownLoad
    std::string WhiteBoard;   // Dated/WhiteBoard
    std::string StudentData;  // Dated/StudentData
    std::string Temp;         // Dated/Temp
    std::string PC;           // Data/PC
    std::string UserCenter;   // Data/UserCenter
    std::string Source;       // Data/Source
    std::string Test;         // DownLoad/Test
};

inline constexpr const char* kDefaultFtpRoot = "C:\\CRFTP";

// The native folder of an FtpPath value.
std::string NativeFtpRoot(const std::string& ftp_path);

// Creates the FTP root and its Teacher folder when missing, then the Dated
// folder (`stamp`) and its nine subfolders anew, storing each path before it
// is made. A Dated folder of that stamp made by an earlier call (a retry
// within the same second) leaves it alone: the new one is `stamp` + "_2",
// "_3", ... An empty `ftp_path` means "C:\CRFTP". False (logged) at the first
// folder that cannot be made, with the later fields left as they were.
bool PrepareTeacherFolders(TeacherFolders& folders, const std::string& ftp_path,
                           const std::string& stamp);
// The same with the registry's FtpPath and the local time now.
bool PrepareTeacherFolders(TeacherFolders& folders);

// Starts `program_folder`/dirsweep on FtpPath/Teacher, hidden, without
// waiting, the folder as its one argument. Refuses (false, logged) an empty
// `ftp_path`, an FTP root that is "/", and a Teacher folder that is a link or
// lies outside the FTP root. True when there is no Teacher folder (nothing
// to do) or the cleaner was started; false when it could not be started.
bool RunDirsweep(const std::string& ftp_path, const std::string& program_folder);
// The same with the registry's FtpPath and the program folder, unless this
// run keeps the teacher folders (KeepTeacherFolders): then nothing is
// deleted, and the reason is logged. True in that case.
bool RunDirsweep();

// A lesson of this run could not be saved: its files lie only in the
// teacher folders now, and the exit sequence must not delete them.
void KeepTeacherFolders(const std::string& reason);
bool TeacherFoldersKept();

}  // namespace lectern
