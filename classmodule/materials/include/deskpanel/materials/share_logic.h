#pragma once
// What the material-sharing window decides, without windows: the tile grid,
// the file icons, the withdraw corner, the texts for the pupils, a pupil's
// request for one file, and the list of shared files.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deskpanel/board/lectern_interface.h"
#include "platform/win/types.h"

namespace deskpanel {

// --- the tiles ---------------------------------------------------------------------
// Tile `place` of "client", six a row: 110 x 120 at (c * 135 + 25, r * 135 + 15).
crest::win::Rect ShareTileRect(int place);
// Its badge ("shared"): 59 x 16 at (c * 135 + 46, r * 135 + 83).
crest::win::Rect ShareBadgeRect(int place);
int ShareListMinHeight(int count);
// The 25-pixel square at a tile's top right corner, edges excluded.
bool InWithdrawCorner(const crest::win::Rect& tile, int x, int y);
// The tile's icon (fore image) by the extension of the file name, any case.
std::string FileIconImage(std::string_view fileName);

// --- files and texts ---------------------------------------------------------------
// A path's file name: after its last '\' or '/'.
std::string SharedFileName(std::string_view path);
// "T|PT_FileDownloadList|" + count, then "|" + each name, then "|" + each size.
std::string FileDownloadListText(const std::vector<SharedFileEntry>& entries);

// The four FTP connection texts the host passed (its 2nd to 5th strings);
// the pupils get them in the order 2, 5, 3, 4.
struct ShareFtpTexts {
    std::string s2, s3, s4, s5;
};
// "T|PT_FileDownload|" + name + "|" + the file as the pupils name it + the
// four texts. With `masked` each of the four reads "***" (for the log).
std::string FileDownloadText(std::string_view name, std::string_view shareFolder,
                             const ShareFtpTexts& ftp, bool masked = false);

// A pupil's request: "<address>,<anything>|<file name>".
struct FileRequest {
    std::string address;
    std::string name;
    bool operator==(const FileRequest&) const = default;
};
// nullopt when the text names no address (nothing before the first ","), or
// no file (no "|" after it, or nothing after that "|").
std::optional<FileRequest> ParseFileRequest(std::string_view text);

// --- the list ----------------------------------------------------------------------
class ShareList {
  public:
    explicit ShareList(std::vector<SharedFileEntry> entries = {}) : entries_(std::move(entries)) {}

    using SizeFn = std::function<unsigned long long(const std::string&)>;
    struct Refusal {
        std::string path;
        std::string reason;  // for the log
    };
    // Appends each path not listed yet (exact comparison), not Shared, with
    // its size. A name holding '|' (it could not travel in the pupils'
    // lists) and a file that cannot be measured are refused.
    std::vector<Refusal> Add(const std::vector<std::string>& paths, const SizeFn& size);
    bool Withdraw(int index);
    // Marks Shared the entries whose paths are in `sent`.
    void MarkShared(const std::vector<SharedFileEntry>& sent);
    // The entries marked Shared, in order.
    std::vector<SharedFileEntry> Shared() const;
    // The Shared entry of that file name, or nullptr.
    const SharedFileEntry* FindShared(std::string_view name) const;

    const std::vector<SharedFileEntry>& entries() const { return entries_; }

  private:
    std::vector<SharedFileEntry> entries_;
};

// --- the share worker ----------------------------------------------------------------
// The share folder on disk: a relative folder (the host passes the teacher's
// user id) lies in the data folder, with all the suite keeps beside the
// program, never in whatever folder the program was started from. Empty
// when there is no data folder.
std::string ShareFolderOnDisk(const std::string& folder);

// Copies every entry into the share folder (ShareFolderOnDisk) under its
// file name, over an older copy of that name; a file that is already the
// target counts as copied. Stops at the first failure (false). Logs each file.
bool CopySharedFiles(const std::vector<SharedFileEntry>& entries, const std::string& folder);

// Posts the list of `entries` to all pupils (the host's message thread);
// false when the post failed. Logs the post and the share's outcome.
bool ShareMaterialList(const std::vector<SharedFileEntry>& entries, crest::win::ThreadId host);

struct ShareOutcome {
    bool copied = false;
    bool posted = false;
};
// The worker's job: copies, and when every file was copied posts the list.
ShareOutcome CopyAndSend(const std::vector<SharedFileEntry>& entries, const std::string& folder,
                         crest::win::ThreadId host);

}  // namespace deskpanel
