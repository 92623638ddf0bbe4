#include "shell/startup_globals.h"

namespace lectern {

std::mutex g_mtxClients;
std::mutex g_mtxStudentList;

int g_nScreenWidth = 1920;
int g_nScreenHeight = 1080;
std::string g_strWebToken;
std::string g_strExeDir;
std::string g_strLocalIP;
std::string g_strLocalMac;
std::string g_strLogDir;

std::uint8_t g_nGroupTeach = 0;
std::int32_t g_nGroupTeachMode = 0;

std::atomic<bool> g_bLectureHidden{false};

}  // namespace lectern
