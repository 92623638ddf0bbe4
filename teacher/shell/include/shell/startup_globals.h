#pragma once
// Process-wide values of the teacher program, set at start-up and read
// everywhere. Only the command-line parser sets the teaching mode; only the
// start-up sets the folders and the local address.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "common/titles/window_titles.h"

namespace lectern {

// Lock the classroom server's client table and the main window's list of
// students who reported in.
extern std::mutex g_mtxClients;
extern std::mutex g_mtxStudentList;

extern int g_nScreenWidth;
extern int g_nScreenHeight;
extern std::string g_strWebToken;  // login token of a web start; never logged
extern std::string g_strExeDir;    // program folder with a trailing '/'
extern std::string g_strLocalIP;
extern std::string g_strLocalMac;
extern std::string g_strLogDir;

// 1 in group teaching ("CorvelBrightdesk", system code "D32"), else 0
// ("Aulora", "D00").
extern std::uint8_t g_nGroupTeach;
extern std::int32_t g_nGroupTeachMode;  // 0, 1 or 2

// Set while the lecture window is minimised or the main window's resource
// view is hidden; the keyboard filter only reads it.
extern std::atomic<bool> g_bLectureHidden;

// The main window's title for the current teaching mode.
inline const char* ProductTitle() {
    return g_nGroupTeach == 1 ? crest::titles::kGroupConsole : crest::titles::kBroadcastConsole;
}

}  // namespace lectern
