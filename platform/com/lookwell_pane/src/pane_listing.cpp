/*
 * Builds the address from which the resource listing is requested, and turns the body that comes
 * back into a list of JSON objects. The two functions share no state, and the request itself is
 * left to the caller.
 */
#include "pane_listing.h"

#include <json/reader.h>

#include <QByteArray>
#include <exception>
#include <memory>

#include "platform/lookwell_pane/pane_interface.h"

namespace crest::lookwell {

std::string ListingUrl(const std::string& host, const std::string& port,
                       const std::string& filter) {
    // Encoding keeps the filter a single query value: "a&b" goes out as "a%26b", where a bare "&"
    // would start another parameter.
    const QByteArray encoded = QByteArray::fromStdString(filter).toPercentEncoding();
    return "http://" + host + ":" + port + kListingPath + "?filter=" + encoded.toStdString();
}

std::optional<std::vector<Json::Value>> ParseListing(const std::string& body) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        // The reader throws for nesting deeper than its stack limit.
        if (!reader->parse(body.data(), body.data() + body.size(), &root, &errors) ||
            !root.isArray())
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // An empty array gives an empty vector, which callers can tell apart from the nullopt of
    // unreadable text.
    std::vector<Json::Value> resources;
    for (const Json::Value& entry : root)
        if (entry.isObject()) resources.push_back(entry);
    return resources;
}

}  // namespace crest::lookwell
