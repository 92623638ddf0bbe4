#include "deskpanel/board/temp_folder.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "deskpanel/public.h"
#include "deskpanel/saved_lesson.h"
#include "platform/proc/folders.h"

namespace deskpanel {
namespace {

std::mutex g_holds_mutex;  // guards g_holds; taken around the folder's making and removal
int g_holds = 0;

void MakeFolders() {
    std::error_code ec;
    std::filesystem::create_directories(TempFolder(), ec);
}

}  // namespace

std::string WorkFolder() { return crest::proc::DataFolder() + "/Develop"; }

// The lesson list is written here too, so both name one folder.
std::string TempFolder() { return SavedLessonFolder(); }

TempFolderHold::TempFolderHold() {
    std::lock_guard lock(g_holds_mutex);
    ++g_holds;
    MakeFolders();
}

TempFolderHold::~TempFolderHold() {
    std::lock_guard lock(g_holds_mutex);
    if (--g_holds == 0) Public::DoRemoveDirectory(TempFolder(), true);
}

int TempFolderHolders() {
    std::lock_guard lock(g_holds_mutex);
    return g_holds;
}

bool ClearTempFolderIfUnheld() {
    std::lock_guard lock(g_holds_mutex);
    if (g_holds != 0) return false;
    Public::DoRemoveDirectory(TempFolder(), true);
    return true;
}

}  // namespace deskpanel
