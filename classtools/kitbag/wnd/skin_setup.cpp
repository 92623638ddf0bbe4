#include "kitbag/skin_setup.h"

#include <mutex>

#include "platform/proc/folders.h"

namespace kitbag {

namespace {

std::mutex& SkinMutex() {
    static std::mutex m;
    return m;
}
std::string& SkinValue() {  // guarded by SkinMutex()
    static std::string folder;
    return folder;
}

}  // namespace

void SetupSkin() {
    std::lock_guard<std::mutex> lock(SkinMutex());
    SkinValue() = crest::proc::ProgramFolder() + "/skin";
}

std::string SkinFolder() {
    std::lock_guard<std::mutex> lock(SkinMutex());
    if (SkinValue().empty()) SkinValue() = crest::proc::ProgramFolder() + "/skin";
    return SkinValue();
}

void SetSkinFolderForTesting(const std::string& folder) {
    std::lock_guard<std::mutex> lock(SkinMutex());
    SkinValue() = folder;
}

}  // namespace kitbag
