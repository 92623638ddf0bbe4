// A notice of the digital resource library's pane: any text. Whatever it
// holds, reading it never throws; the command word is the text before the
// first ',' (and before any NUL); a notice that did not parse gives no
// values; the path chosen is one of FILE_PATH's pieces; the local name of
// a preview never leaves the folder it is joined to.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "deskpanel/materials/digital_notice.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const deskpanel::DigitalNotice notice = deskpanel::ParseDigitalNotice(text);
    const std::string_view head = text.substr(0, text.find('\0'));
    Check(notice.command == head.substr(0, head.find(',')));
    if (!notice.parsed)
        Check(notice.filePath.empty() && notice.resourceId.empty() && notice.resourceName.empty() &&
              notice.resourceType == 0);
    for (int type : {0, deskpanel::kDigitalAudioType, deskpanel::kDigitalVideoType}) {
        const std::string path = deskpanel::ChooseResourcePath(notice.filePath, type);
        const std::string bars = "|" + notice.filePath + "|";
        Check(path.find('|') == std::string::npos || path == notice.filePath);
        Check(bars.find("|" + path + "|") != std::string::npos);
    }
    const std::string name = deskpanel::DigitalLocalName(notice.resourceName, notice.filePath);
    Check(name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
          name != "." && name != "..");
    const deskpanel::LibraryHostPort at = deskpanel::LibraryHostPortOf(head);
    Check(at.host.find('/') == std::string::npos && at.port.find('/') == std::string::npos);
    return 0;
}
