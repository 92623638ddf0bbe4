#pragma once
// The first text a client sends: the marker, ',' and the client's address.

#include <optional>
#include <string>
#include <string_view>

namespace crest::frame {

inline constexpr std::string_view kRegistrationMarker = "****CLIENTIPIS****";

// The address of a registration text: split at ',' it must give exactly two
// fields, the first being the marker. nullopt for any other text.
std::optional<std::string_view> ParseRegistration(std::string_view text);

std::string MakeRegistrationText(std::string_view address);

}  // namespace crest::frame
