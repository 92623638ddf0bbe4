// The hub's readers of texts that arrive by window message and of the
// classroom's FTP address; the first byte picks one:
//   0  a tool window's WM_MSG_SEND command (the file-download list of a
//      material-share window among them), the rest up to a line feed the
//      command and after it the target;
//   1  the classroom account's FTP URL, its folder path, the course key and
//      a file name, one a line, split and joined as the material upload does;
//   2  a path and the FTP root, one a line, as clients are given the path.
// Shared files stay plain names of the download folder, each once; remote
// folders and links are made of non-empty parts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "comm/command_text.h"
#include "comm/material_upload.h"
#include "comm/outside_names.h"
#include "comm/service_messages.h"
#include "student_hub.h"

namespace {

using namespace crest::comm;

void Check(bool ok) {
    if (!ok) std::abort();
}

// The text's lines; at least `count`, the missing ones empty.
std::vector<std::string> Lines(const std::string& text, std::size_t count) {
    std::vector<std::string> lines = SplitString(text, '\n');
    if (lines.size() < count) lines.resize(count);
    return lines;
}

void WindowMessage(crest::fuzz::StudentHub& fixture, const std::string& text) {
    const auto lines = Lines(text, 2);
    MsgSendData record{lines[0], lines[1]};
    const bool passed = fixture.hub->OnWindowMessage(&record);
    const auto fields = SplitString(lines[0], '|');
    Check(passed == (fields.size() >= 2));
    ClassroomState& state = fixture.owner.state;
    if (passed && fields[1] == "PT_FileDownloadList")
        Check(state.ClassState().m_strFileListText == lines[0]);
    std::lock_guard lock(state.materials_mutex);
    std::set<std::string> seen;
    for (const std::string& path : state.m_vecSharedFiles) {
        Check(seen.insert(path).second);
        Check(path.rfind(fixture.download + "/", 0) == 0);
        Check(IsPlainFileName(path.substr(fixture.download.size() + 1)));
    }
    // Keep the list small over a long run.
    if (state.m_vecSharedFiles.size() > 64) state.m_vecSharedFiles.clear();
}

// Non-empty '/'-parts behind one leading '/'.
void CheckFolder(const std::string& folder) {
    Check(!folder.empty() && folder.front() == '/');
    if (folder == "/") return;
    Check(folder.back() != '/' && folder.find("//") == std::string::npos);
}

void FtpAddress(const std::string& text) {
    const auto lines = Lines(text, 4);
    const auto url = SplitFtpUrl(lines[0]);
    if (!url) return;
    Check(!url->host.empty() && url->port >= 1 && url->port <= 65535);
    CheckFolder(RemoteMaterialFolder(*url, lines[1], lines[2]));
    const std::string link = AttachmentLink(lines[0], lines[1], lines[2], lines[3]);
    Check(link.size() > lines[3].size() &&
          link.compare(link.size() - lines[3].size() - 1, std::string::npos, "/" + lines[3]) == 0);
    PublishedFile(lines[3]);
}

void LinkPath(const std::string& text) {
    const auto lines = Lines(text, 2);
    const std::string link = FtpLinkPath(lines[0], lines[1]);
    Check(link.find('\\') == std::string::npos);
    Check(link.size() <= lines[0].size() + 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static crest::fuzz::StudentHub fixture("comm-window-texts-fuzzer");
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            WindowMessage(fixture, text);
            break;
        case 1:
            FtpAddress(text);
            break;
        default:
            LinkPath(text);
            break;
    }
    return 0;
}
