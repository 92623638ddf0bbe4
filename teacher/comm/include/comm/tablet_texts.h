#pragma once
// The texts a tablet and the teacher program exchange, built and read
// without any state: the connect data that tells a tablet how to reach this
// PC, the tablet file list in both directions, and the names a tablet may
// give for files of the download folder.
//
//   connect data    "MT|MT_GeneralConnect|" mac|address|port|ftp address|
//                   ftp port|ftp user|ftp password|download link|screen-cast
//                   port|screen width|screen height|classroom name
//   file list       "T|PT_GeneralFileList|" count|current (1-based)
//                   then per material "|" name*link*source
//                   ("T|PT_GeneralFileList|0|0|**0" without materials)

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/file_item.h"
#include "comm/outside_names.h"

namespace crest::comm {

struct ConnectData {
    std::string mac;  // the tablet's MAC address, as its request gave it
    std::string teacher_address;
    std::string tcp_port;
    std::string ftp_address;
    std::string ftp_port;
    std::string ftp_user;
    std::string ftp_password;
    std::string download_link;  // the run's download folder as a link path ("CRFTP/...")
    std::string screen_cast_port;
    std::string screen_width;
    std::string screen_height;
    std::string room_name;
};

std::string BuildConnectData(const ConnectData& data);

// The file list of `materials`; the current index is that of the last
// material whose path is `shown_path`, else 1. `link` gives a path's file link.
std::string BuildTabletFileList(const std::vector<FileItem>& materials,
                                const std::string& shown_path,
                                const std::function<std::string(const std::string&)>& link);

// One entry of the list a tablet sends back: name, link and source code.
struct TabletListItem {
    std::string name;
    std::string link;
    std::string source;
};

// The entries of a tablet's list as the handler gets it ("<sender>,word|
// count|current|item|..."): the fields from the fourth on, those that split
// at '*' into at least three parts. False for a text without a sender part
// or with fewer than four fields.
bool ReadTabletFileList(std::string_view handler_text, std::vector<TabletListItem>& items);

// The lesson's materials in the tablet's order: for each entry the material
// of that name, or a new one in `download_folder` when the name is a plain
// file name (IsPlainFileName) and the folder is known; entries with other names are left out and
// named in `refused`. Materials the tablet did not list are dropped.
std::vector<FileItem> ApplyTabletOrder(const std::vector<FileItem>& materials,
                                       const std::vector<TabletListItem>& items,
                                       const std::string& download_folder,
                                       std::vector<std::string>* refused = nullptr);

// The pairing request's text for the log: field 6 (the key) masked.
std::string MaskPairingKey(std::string_view text);

}  // namespace crest::comm
