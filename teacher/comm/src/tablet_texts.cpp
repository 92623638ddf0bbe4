/*
 * Builds and reads the '|'-separated texts exchanged with the tablet, with '*' between the parts
 * of a file entry, and merges the list a tablet sends back into the host's materials. The
 * functions keep no state and take no locks; the caller guards what it passes in.
 */
#include "comm/tablet_texts.h"

#include "comm/command_text.h"

namespace crest::comm {
namespace {

constexpr std::size_t kKeyField = 5;  // the sixth '|'-field of a pairing request

}  // namespace

std::string BuildConnectData(const ConnectData& d) {
    std::string text = "MT|MT_GeneralConnect";
    for (const std::string* field :
         {&d.mac, &d.teacher_address, &d.tcp_port, &d.ftp_address, &d.ftp_port, &d.ftp_user,
          &d.ftp_password, &d.download_link, &d.screen_cast_port, &d.screen_width, &d.screen_height,
          &d.room_name}) {
        // Written even before an empty value, so each later field keeps its position.
        text += '|';
        text += *field;
    }
    return text;
}

std::string BuildTabletFileList(const std::vector<FileItem>& materials,
                                const std::string& shown_path,
                                const std::function<std::string(const std::string&)>& link) {
    if (materials.empty()) return "T|PT_GeneralFileList|0|0|**0";
    // Counts from 1 and stays 1 when no path matches: three files with the second shown give
    // "3|2".
    std::size_t current = 1;
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (!shown_path.empty() && materials[i].Path == shown_path) current = i + 1;
    std::string text =
        "T|PT_GeneralFileList|" + std::to_string(materials.size()) + '|' + std::to_string(current);
    for (const FileItem& item : materials)
        text += '|' + item.Name + '*' + link(item.Path) + '*' + item.Source;
    return text;
}

bool ReadTabletFileList(std::string_view handler_text, std::vector<TabletListItem>& items) {
    const auto parts = SplitString(handler_text, ',');
    if (parts.size() < 2) return false;
    const auto fields = SplitString(parts[1], '|');
    if (fields.size() < 4) return false;
    // Entries start after the word and two more fields; those with fewer than three '*'-parts are
    // skipped.
    for (std::size_t i = 3; i < fields.size(); ++i) {
        const auto item = SplitString(fields[i], '*');
        if (item.size() >= 3) items.push_back({item[0], item[1], item[2]});
    }
    return true;
}

std::vector<FileItem> ApplyTabletOrder(const std::vector<FileItem>& materials,
                                       const std::vector<TabletListItem>& items,
                                       const std::string& download_folder,
                                       std::vector<std::string>* refused) {
    std::vector<FileItem> ordered;
    ordered.reserve(items.size());
    // The tablet's list decides both order and content: materials A, B, C with items C, A give C,
    // A, and B is dropped.
    for (const TabletListItem& item : items) {
        const FileItem* known = nullptr;
        for (const FileItem& material : materials) {
            if (material.Name == item.name) {
                known = &material;
                break;
            }
        }
        if (known != nullptr) {
            ordered.push_back(*known);
        } else if (std::string path = FileInFolder(download_folder, item.name); !path.empty()) {
            // A name not among the materials is taken as a file in the download folder; an empty
            // path means the name was refused.
            ordered.push_back({item.name, item.source, item.name, std::move(path), {}});
        } else if (refused != nullptr) {
            refused->push_back(item.name);
        }
    }
    return ordered;
}

std::string MaskPairingKey(std::string_view text) {
    auto fields = SplitString(text, '|');
    // "a|b|c|d|3|k" becomes "a|b|c|d|3|****"; an empty or absent key stays as it is, so the log
    // still shows that none came.
    if (fields.size() > kKeyField && !fields[kKeyField].empty()) fields[kKeyField] = "****";
    std::string masked;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) masked += '|';
        masked += fields[i];
    }
    return masked;
}

}  // namespace crest::comm
