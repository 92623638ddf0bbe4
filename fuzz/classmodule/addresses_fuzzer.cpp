// The class module's splits of addresses from the platform: the first byte
// picks the FTP server's address, a teaching plan's download address (a
// root, a line feed, then the reply's DownloadUrl) or a recorded-centre
// path with its account. The parts put back together give what was split,
// and the path as a log shows it never holds the password.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/log/mask.h"
#include "deskpanel/recorded_download.h"
#include "ftp_url.h"
#include "teachplan_urls.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// What the splits read: everything behind the first "//", or the whole text.
std::string AfterScheme(const std::string& url) {
    const std::size_t slashes = url.find("//");
    return slashes == std::string::npos ? url : url.substr(slashes + 2);
}

void FtpAddress(const std::string& url) {
    const deskpanel::FtpUrlParts parts = deskpanel::SplitFtpUrl(url);
    Check(parts.host.find(':') == std::string::npos);
    Check(parts.port.find('/') == std::string::npos);
    Check(parts.root_dir.empty() || parts.root_dir.front() == '/');
    const std::string rest = AfterScheme(url);
    const bool colon = rest.find(':') != std::string::npos;
    Check((colon ? parts.host + ":" + parts.port : parts.host) + parts.root_dir == rest);
}

void TeachPlan(const std::string& text) {
    const std::size_t cut = text.find('\n');
    const std::string root = cut == std::string::npos ? "" : text.substr(0, cut);
    const std::string reply = cut == std::string::npos ? text : text.substr(cut + 1);
    const std::string url = deskpanel::TeachPlanDownloadUrl(root, reply);
    Check(url.compare(0, root.size(), root) == 0);
    Check(url.size() - root.size() <= reply.size());
}

void RecordedPath(const std::string& path) {
    const deskpanel::RecordedCenterLocation where = deskpanel::SplitRecordedCenterPath(path);
    const std::string masked = crest::log::MaskRecordedCenterPath(path);
    if (where.password.empty()) return;
    // The password is the path's tail; the logged path keeps nothing of it.
    Check(path.size() >= where.password.size() &&
          path.compare(path.size() - where.password.size(), std::string::npos, where.password) ==
              0);
    const std::size_t kept = masked.size() - crest::log::kMasked.size();
    Check(masked.size() >= crest::log::kMasked.size() &&
          masked.compare(kept, std::string::npos, crest::log::kMasked) == 0);
    Check(kept <= path.size() - where.password.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            FtpAddress(text);
            break;
        case 1:
            TeachPlan(text);
            break;
        default:
            RecordedPath(text);
            break;
    }
    return 0;
}
