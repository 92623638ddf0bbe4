#pragma once
// The download-and-convert worker of the pickers whose materials live on a
// web server (the personal space, the teaching plans, the add-material
// dialog): the file of an item text "ID,URL" fetched into the temp folder
// over HTTP or HTTPS, and text, Word and Excel files made into a page there.
// Runs on a worker behind the job's waiting box; touches no window.

#include <string>

namespace deskpanel {

enum class DownloadNaming {
    // The local name after the URL's last '/'; a file of that name that this
    // worker fetched from the same URL is used again (the teaching plans).
    kAfterSlashReused,
    // The local name after the URL's last '|'; always fetched anew.
    kAfterBarFetched,
};

struct DownloadAndConvertResult {
    // The file to show: the page, the fetched file, or the folder itself
    // when there is nothing to show.
    std::string path;
    bool downloaded = false;  // fetched now or reused
    bool converted = false;   // made into a page, or needed none
};

// `folder` is the temp folder; `logFile` and `routine` name the caller in
// the module's log. A URL that is not http or https, or whose local name is
// empty, "." or "..", fetches nothing; the name never leaves the folder.
DownloadAndConvertResult DownloadAndConvert(const std::string& itemText, const std::string& folder,
                                            DownloadNaming naming, const char* logFile,
                                            const char* routine);

// Which address a file in the temp folder was fetched from: a file of the
// same name from another address is another file, never used again for it.
bool FetchedFrom(const std::string& target, const std::string& address);
void RecordFetch(const std::string& target, const std::string& address);

// Forgets which URL each fetched file came from (tests).
void ForgetFetchedFilesForTesting();

}  // namespace deskpanel
