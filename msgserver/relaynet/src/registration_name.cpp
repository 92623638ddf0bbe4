/*
 * Extracts the name from a registration text and compares names with each other or with a peer's
 * address.
 */
#include "relaynet/registration_name.h"

#include <arpa/inet.h>

namespace relaynet {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// No marker gives nullopt, so the text is an ordinary message; a marker with no name after it
// gives an empty string, which still counts as a registration.
std::optional<std::string> RegistrationName(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    if (text.find(kRegistrationMarker) == std::string_view::npos) return std::nullopt;
    // The marker and one separator of any kind come first.
    constexpr std::size_t kNameStart = kRegistrationMarker.size() + 1;
    if (text.size() <= kNameStart) return std::string();
    return std::string(text.substr(kNameStart));
}

std::string StoredName(std::string_view name) {
    return std::string(name.substr(0, kMaxStoredName));
}

bool NameIsPeerAddress(std::string_view name, std::uint32_t peer_address) {
    if (peer_address == 0) return false;
    in_addr address{};
    address.s_addr = peer_address;
    char dotted[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address, dotted, sizeof dotted) == nullptr) return false;
    return name.substr(0, name.find(',')) == dotted;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace relaynet
