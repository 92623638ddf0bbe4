#pragma once
// Downloads of the control: a BMP picture or a drawing document fetched by
// GET on the caller's (the board's) thread, bounded in size and in stalls.

#include <functional>
#include <string>

#include "drawing/control/transfer_settings.h"

namespace crest::ink {

// What the host reads when a download fails.
inline constexpr const char* kCanNotDownload = "Can not download!";

// Fetches `url` (http or https) into `localPath`. True only when the server
// answered 200 and the whole body (as long as it announced) was written;
// the file is written beside and put in place at the end, so on false
// `localPath` is neither created nor changed. `why` says what failed.
bool DownloadFile(const std::string& url, const std::string& localPath,
                  const TransferSettings& settings, std::string* why = nullptr);

// The host's download: `webPath` with the time text of the settings' clock,
// into a transfer file of its own ending in `suffix`, handed to `open`
// (which opens it as background or document) and removed afterwards.
// Returns "" when opened, kCanNotDownload when the download failed (nothing
// is opened then).
std::string DownloadAndOpen(const std::string& webPath, const std::string& suffix,
                            const std::function<void(const std::string& path)>& open,
                            const TransferSettings& settings);

}  // namespace crest::ink
