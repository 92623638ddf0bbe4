// The service messages' JSON objects and the link form of FTP paths.
#include <cctype>
#include <cstdio>

#include "comm/service_messages.h"
#include "common/codec/json_text.h"

namespace crest::comm {
namespace {

// An empty prefix matches nothing. The bytes go through unsigned char because tolower is undefined
// for negative values, which bytes of non-ASCII text can be.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.empty() || text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

}  // namespace

// Keeps the members in the order given, writes each value as a string, and ends the object with a
// newline after the brace.
std::string CompactJsonObject(
    std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first) out += ',';
        first = false;
        crest::codec::AppendJsonString(out, name);
        out += ':';
        crest::codec::AppendJsonString(out, value);
    }
    out += "}\n";
    return out;
}

// With the root "D:\Share\", the path "D:\Share\a\b.jpg" becomes "CRFTP/a/b.jpg". A path under
// neither root just gets its backslashes turned. The given root is matched by exact case, C:\CRFTP
// in either case.
std::string FtpLinkPath(std::string_view path, std::string_view ftp_root) {
    std::string root(ftp_root);
    while (root.size() > 1 && (root.back() == '/' || root.back() == '\\')) root.pop_back();
    std::string link;
    std::size_t rest = 0;
    // Keeps "D:\Share2" from passing as a path inside "D:\Share". The length is tested first, so
    // path[n] is not read past the end.
    const auto at_boundary = [&](std::size_t n) {
        return path.size() == n || path[n] == '/' || path[n] == '\\';
    };
    if (!root.empty() && path.substr(0, root.size()) == root && at_boundary(root.size())) {
        link = "CRFTP";
        rest = root.size();
    } else if (StartsWithNoCase(path, "C:\\CRFTP") && at_boundary(8)) {
        link = "CRFTP";
        rest = 8;
    }
    link.append(path.substr(rest));
    for (char& c : link)
        if (c == '\\') c = '/';
    return link;
}

}  // namespace crest::comm
