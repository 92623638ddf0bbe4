#include "deskpanel/board/kitbag_tools.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "common/records/tool_messages.h"
#include "common/titles/window_titles.h"
#include "deskpanel/board/module_windows.h"
#include "platform/dl/library.h"
#include "platform/proc/folders.h"
#include "platform/win/messaging.h"

namespace deskpanel {

namespace win = crest::win;

std::optional<std::string> RunKitbag(const char* routine, win::Hwnd window,
                                     const std::string& boardFolder) {
    if (boardFolder.size() + 1 > kKitbagTextBytes) {
        spdlog::error("{} not opened: the board folder ({} bytes) does not fit its {}-byte buffer",
                      routine, boardFolder.size(), kKitbagTextBytes);
        return std::nullopt;
    }
    const std::string path = crest::proc::ProgramFolder() + "/" + kKitbagLibrary;
    std::string error;
    const auto library = crest::dl::Library::Load(path, &error);
    if (!library) {
        spdlog::error("{} not opened: {} not loaded: {}", routine, path, error);
        return std::nullopt;
    }
    using Fn = int(std::uintptr_t, char*);
    Fn* fn = library->FindAs<Fn>(routine, &error);
    if (fn == nullptr) {
        spdlog::error("{} not opened: not in {}: {}", routine, path, error);
        return std::nullopt;
    }
    std::array<char, kKitbagTextBytes> buffer{};
    std::memcpy(buffer.data(), boardFolder.data(), boardFolder.size());
    fn(static_cast<std::uintptr_t>(window), buffer.data());
    buffer.back() = '\0';
    return std::string(buffer.data());
}

bool IsKitbagPicture(const std::optional<std::string>& result, const std::string& boardFolder) {
    return result && !result->empty() && *result != boardFolder;
}

bool PostHostText(std::string text) {
    win::Hwnd host = FindModuleWindow(crest::titles::kGroupConsole);
    if (host == 0) host = FindModuleWindow(crest::titles::kBroadcastConsole);
    if (host == 0) {
        spdlog::warn("no host main window for \"{}\"", text);
        return false;
    }
    return win::PostMessage(host, crest::WM_HOST_COMMAND_MSG, 0, 0,
                            win::MakePayload<std::string>(std::move(text)))
        .ok;
}

}  // namespace deskpanel
