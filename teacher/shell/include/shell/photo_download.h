#pragma once
// The photo download: a user's or a student's photo fetched by HTTP GET into
// a local file. The body goes to a temporary file beside the target, which
// becomes the target only after a complete answer of status 200, so a failed
// download leaves no half-written photo and keeps an older one.

#include <string>

#include "shell/shell_settings.h"

namespace lectern {

// True when the server answered 200 and the whole body is now the file at
// `path`. Only http and https addresses are fetched; an empty one gives
// false. Blocks the caller for the transfer, within the settings' limits.
// Any thread; each call has its own transfer.
bool DownloadPhoto(const std::string& url, const std::string& path);
bool DownloadPhoto(const std::string& url, const std::string& path, const ShellSettings& settings);

}  // namespace lectern
