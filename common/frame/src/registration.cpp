/*
 * Builds and takes apart the registration text; the parsed address is a view into the caller's
 * text and must not outlive it.
 */
#include "common/frame/registration.h"

namespace crest::frame {

std::optional<std::string_view> ParseRegistration(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    if (text.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
    if (text.substr(0, comma) != kRegistrationMarker) return std::nullopt;
    // The address is not checked and may be empty, as when the text ends at its ','.
    return text.substr(comma + 1);
}

std::string MakeRegistrationText(std::string_view address) {
    std::string text(kRegistrationMarker);
    text.push_back(',');
    text.append(address);
    return text;
}

}  // namespace crest::frame
