#pragma once
// The limits and clock of the control's web transfers. The limits are
// settings of the drawing control's key; tests set them directly.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace crest::ink {

// HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Inkboard".
inline constexpr const char* kInkboardSettingsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Inkboard";

struct TransferSettings {
    // A download larger than this fails ("DownloadLimitBytes").
    std::size_t maxDownloadBytes = std::size_t{256} << 20;
    // A transfer that makes no progress this long fails ("TransferStallMs").
    std::chrono::milliseconds stall{30000};
    // Connection set-up of a download and of an upload.
    std::chrono::milliseconds downloadConnect{2000};
    std::chrono::milliseconds uploadConnect{5000};
    // The limit of a whole transfer ("TransferTotalMs").
    std::chrono::milliseconds total{3600000};
    // The time a download names.
    std::function<std::chrono::system_clock::time_point()> clock = [] {
        return std::chrono::system_clock::now();
    };
    // Held for as long as a transfer runs (the control's module lock, so the
    // runtime cannot unload the library under a running upload); none when empty.
    std::function<std::shared_ptr<void>()> holdModule;

    // The defaults above, with the settings of kInkboardSettingsKey that are set.
    static TransferSettings Load();
};

}  // namespace crest::ink
