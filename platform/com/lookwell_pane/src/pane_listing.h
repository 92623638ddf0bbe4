#pragma once
// The pane's listing of the library's resources: where it is asked for and
// how its answer reads.

#include <json/value.h>

#include <optional>
#include <string>
#include <vector>

namespace crest::lookwell {

// "http://host:port/ResourceLibrary/List?filter=…" (the filter percent-encoded).
std::string ListingUrl(const std::string& host, const std::string& port, const std::string& filter);

// The resources of an answer: a JSON array whose objects are kept as they
// are; nullopt when the text is no JSON array. Entries that are no object
// are left out.
std::optional<std::vector<Json::Value>> ParseListing(const std::string& body);

}  // namespace crest::lookwell
