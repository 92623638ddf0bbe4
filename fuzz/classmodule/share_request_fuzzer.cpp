// A pupil's request for one shared file, as the teacher program hands it to
// the sharing window: any text. Whatever it holds, a request names a
// non-empty address and file taken from where the text puts them, only a
// file now shared is answered, and the logged answer never shows the FTP
// texts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "deskpanel/materials/share_logic.h"

namespace {

const deskpanel::ShareList& Shared() {
    static const deskpanel::ShareList list(
        {{"/lesson/a.doc", "3", true}, {"/lesson/b.txt", "5", false}});
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto request = deskpanel::ParseFileRequest(text);
    if (!request) return 0;
    const std::string& address = request->address;
    const std::string& name = request->name;
    if (address.empty() || name.empty()) std::abort();
    if (address.find(',') != std::string::npos) std::abort();
    if (text.compare(0, address.size() + 1, address + ",") != 0) std::abort();
    if (text.size() < name.size() + 1 ||
        text.compare(text.size() - name.size() - 1, std::string::npos, "|" + name) != 0)
        std::abort();
    const deskpanel::SharedFileEntry* entry = Shared().FindShared(name);
    if (entry != nullptr && name != "a.doc") std::abort();
    if (entry == nullptr) return 0;
    const deskpanel::ShareFtpTexts ftp{"10.0.0.5", "ftpuser", "pw-secret", "21"};
    if (deskpanel::FileDownloadText(name, "/share", ftp, true).find("pw-secret") !=
        std::string::npos)
        std::abort();
    return 0;
}
