/*
 * Takes apart a recording's address, written as "x//host:port/path$...$...", and gets the file
 * name out of its remote path. Parsing is all or nothing: a missing separator or an empty part
 * yields no address at all.
 */
#include "deskpanel/materials/recorded_address.h"

namespace deskpanel {

std::optional<RecordedAddress> ParseRecordedAddress(std::string_view address) {
    const std::size_t slashes = address.find("//");
    if (slashes == std::string_view::npos) return std::nullopt;
    const std::string_view rest = address.substr(slashes + 2);
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view afterHost = rest.substr(colon + 1);
    const std::size_t slash = afterHost.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // The slash stays at the front of the remote path, so a bare "/" has one character and fails
    // the length check below.
    const std::string_view remoteAndAccount = afterHost.substr(slash);
    const std::size_t first = remoteAndAccount.find('$');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = remoteAndAccount.find('$', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    // Only the first two '$' separate, so the last part may itself contain '$'.
    RecordedAddress a{std::string(rest.substr(0, colon)), std::string(afterHost.substr(0, slash)),
                      std::string(remoteAndAccount.substr(0, first)),
                      std::string(remoteAndAccount.substr(first + 1, second - first - 1)),
                      std::string(remoteAndAccount.substr(second + 1))};
    if (a.host.empty() || a.port.empty() || a.user.empty() || a.password.empty() ||
        a.remote.size() < 2)
        return std::nullopt;
    return a;
}

std::string RecordingFileName(std::string_view remote) {
    const std::size_t slash = remote.find_last_of("/\\");
    const std::string name(slash == std::string_view::npos ? remote : remote.substr(slash + 1));
    // An empty name, "." and ".." name no file, so the caller gets an empty string for them.
    if (name.empty() || name == "." || name == "..") return {};
    return name;
}

}  // namespace deskpanel
