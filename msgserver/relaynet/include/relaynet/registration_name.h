#pragma once
// The registration text a client sends first: "****CLIENTIPIS****", one
// separator character of any kind, then the client's name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relaynet {

inline constexpr std::string_view kRegistrationMarker = "****CLIENTIPIS****";
inline constexpr std::size_t kMaxStoredName = 50;

// When `text` (read up to its first NUL) holds the marker anywhere, the name:
// the text from its 20th character on. nullopt otherwise.
std::optional<std::string> RegistrationName(std::string_view text);

// The first 50 characters: what a slot keeps and later compares.
std::string StoredName(std::string_view name);

// In the classroom a client's name is its address, and the update agent's
// hello begins with it: true when the name, or its part before the first
// ',', is the dotted form of `peer_address` (IPv4, network byte order). Any
// other name would let one machine speak as another.
bool NameIsPeerAddress(std::string_view name, std::uint32_t peer_address);

// ASCII letters compared without regard to case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace relaynet
