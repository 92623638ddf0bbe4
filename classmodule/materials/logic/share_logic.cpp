/*
 * Keeps the list of files to share, lays out their tiles, and writes and reads the messages
 * exchanged about them. Files enter through ShareList::Add and count as shared only after
 * MarkShared, which is what Shared and FindShared go by. Message fields are separated by '|', so
 * Add refuses file names that contain it. The list tells files apart by full path, while messages
 * carry the bare name.
 */
#include "deskpanel/materials/share_logic.h"

#include "deskpanel/materials/file_types.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "deskpanel/board/ftp_share_path.h"
#include "deskpanel/public.h"

namespace deskpanel {
namespace {

// The sharing window's tile icons, in MaterialFileType's order.
constexpr const char* kIcons[] = {"fileshare/4.png", "fileshare/15.png", "fileshare/5.png",
                                  "fileshare/6.png", "fileshare/7.png",  "fileshare/8.png",
                                  "fileshare/9.png", "fileshare/10.png", "fileshare/11.png"};
constexpr const char* kOtherIcon = "fileshare/13.png";

}  // namespace

// Six tiles to a row, 135 apart both ways: place 7 is column 1 of row 1, which gives x = 160 and y
// = 150.
crest::win::Rect ShareTileRect(int place) {
    return {(place % 6) * 135 + 25, (place / 6) * 135 + 15, 110, 120};
}

// Lies 21 right of and 68 below the corner of the same place's tile, so the offsets here and in
// ShareTileRect must change together.
crest::win::Rect ShareBadgeRect(int place) {
    return {(place % 6) * 135 + 46, (place / 6) * 135 + 83, 59, 16};
}

// Up to 5 files give 150, and 6 already give 300, so a full last row has room for another below
// it.
int ShareListMinHeight(int count) { return (count / 6) * 150 + 150; }

// The 25 by 25 square at the tile's top right corner. The comparisons are strict, so its border
// pixels do not count.
bool InWithdrawCorner(const crest::win::Rect& tile, int x, int y) {
    return tile.x + 85 < x && x < tile.x + tile.width && tile.y < y && y < tile.y + 25;
}

std::string FileIconImage(std::string_view fileName) {
    const auto type = MaterialFileTypeOf(fileName);
    // Unlike the browser's icons, a file of unknown type gets a general picture here instead of
    // none.
    const char* picture = type ? kIcons[static_cast<int>(*type)] : kOtherIcon;
    return "file='" + std::string(picture) + "' dest='20,17,80,84'";
}

std::string SharedFileName(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The count comes first, then all the names, then all the sizes in the same order, so a reader
// needs the count to pair them. Files a.txt of 10 bytes and b.txt of 20 give
// "T|PT_FileDownloadList|2|a.txt|b.txt|10|20".
std::string FileDownloadListText(const std::vector<SharedFileEntry>& entries) {
    std::string text = "T|PT_FileDownloadList|" + std::to_string(entries.size());
    for (const SharedFileEntry& e : entries) text += "|" + SharedFileName(e.Path);
    for (const SharedFileEntry& e : entries) text += "|" + e.SizeText;
    return text;
}

std::string FileDownloadText(std::string_view name, std::string_view shareFolder,
                             const ShareFtpTexts& ftp, bool masked) {
    std::string text = "T|PT_FileDownload|" + std::string(name) + "|" +
                       ShareRelativePath(std::string(shareFolder) + "/" + std::string(name));
    // The message wants this order, which is not that of the member names. Masking replaces each
    // value with "***" and leaves the number of fields the same.
    for (const std::string* s : {&ftp.s2, &ftp.s5, &ftp.s3, &ftp.s4})
        text += "|" + (masked ? std::string("***") : *s);
    return text;
}

// "p1,ask|a.txt" gives "p1" and "a.txt"; what stands between the comma and the bar is dropped. An
// empty first or last part makes the request invalid.
std::optional<FileRequest> ParseFileRequest(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0) return std::nullopt;
    const std::size_t bar = text.find('|', comma + 1);
    if (bar == std::string_view::npos || bar + 1 == text.size()) return std::nullopt;
    return FileRequest{std::string(text.substr(0, comma)), std::string(text.substr(bar + 1))};
}

// A path already listed is skipped silently, while a refused one is returned with its reason;
// neither stops the rest. The size is asked for last, so paths turned down earlier cost no file
// access, and it is stored as text as of this moment.
std::vector<ShareList::Refusal> ShareList::Add(const std::vector<std::string>& paths,
                                               const SizeFn& size) {
    std::vector<Refusal> refused;
    for (const std::string& path : paths) {
        const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                        [&](const SharedFileEntry& e) { return e.Path == path; });
        if (listed) continue;
        if (SharedFileName(path).find('|') != std::string::npos) {
            refused.push_back({path, "文件名含有“|”，无法共享！"});
            continue;
        }
        const unsigned long long bytes = size(path);
        if (bytes == kNoFileSize) {
            refused.push_back({path, "文件无法读取，无法共享！"});
            continue;
        }
        entries_.push_back({path, std::to_string(bytes), false});
    }
    return refused;
}

bool ShareList::Withdraw(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

// Matches by path and not by index, so entries added or withdrawn since the sent copy was made do
// not upset the marking.
void ShareList::MarkShared(const std::vector<SharedFileEntry>& sent) {
    for (SharedFileEntry& e : entries_) {
        if (std::any_of(sent.begin(), sent.end(),
                        [&](const SharedFileEntry& s) { return s.Path == e.Path; }))
            e.Shared = true;
    }
}

std::vector<SharedFileEntry> ShareList::Shared() const {
    std::vector<SharedFileEntry> shared;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(shared),
                 [](const SharedFileEntry& e) { return e.Shared; });
    return shared;
}

// Compares the bare name, so of two shared paths with the same file name the first wins. The
// pointer leads into the list and may dangle once entries are added or withdrawn.
const SharedFileEntry* ShareList::FindShared(std::string_view name) const {
    for (const SharedFileEntry& e : entries_)
        if (e.Shared && SharedFileName(e.Path) == name) return &e;
    return nullptr;
}

}  // namespace deskpanel
