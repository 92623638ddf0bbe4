/*
 * Collects endpoint groups from static registrars during start-up, then lets them fill a table
 * that maps method and exact path to a handler. A later add for the same key replaces the earlier
 * one, so the sorted group order decides which wins.
 */
#include "endpoint_table.h"

#include <algorithm>

#include "platform/text/codepage.h"

namespace crest::peer {
namespace {

// Built on first use, so registrars in other source files can run in any static initialisation
// order.
std::vector<std::pair<std::string, GroupFunction>>& Groups() {
    static std::vector<std::pair<std::string, GroupFunction>> groups;
    return groups;
}

}  // namespace

std::string Request::Param(const std::string& name, const std::string& fallback) const {
    auto it = query.find(name);
    if (it == query.end()) return fallback;
    // Valid UTF-8 is returned as it stands; only other bytes are converted.
    if (crest::text::IsValidUtf8(it->second)) return it->second;
    return crest::text::AnsiToUtf8(it->second);
}

void EndpointTable::add(const std::string& method, const std::string& path, Handler handler) {
    handlers_[{method, path}] = std::move(handler);
}

void EndpointTable::add(const std::string& method, const std::string& path, int status,
                        const std::string& body, const std::string& content_type) {
    add(method, path, [status, body, content_type](const Request&) {
        Response r;
        r.status = status;
        r.body = body;
        r.content_type = content_type;
        return r;
    });
}

const Handler* EndpointTable::Find(const std::string& method, const std::string& path) const {
    auto it = handlers_.find({method, path});
    // An exact method wins; "*" is tried only after it fails.
    if (it == handlers_.end()) it = handlers_.find({"*", path});
    return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> EndpointTable::Describe() const {
    std::vector<std::string> out;
    for (const auto& [key, handler] : handlers_) out.push_back(key.first + " " + key.second);
    return out;
}

GroupRegistrar::GroupRegistrar(const char* name, GroupFunction fn) {
    Groups().emplace_back(name, fn);
}

void BuildDefaultTable(EndpointTable& table) {
    // Sorts a copy, leaving the registration list unchanged.
    auto groups = Groups();
    std::sort(groups.begin(), groups.end());
    for (const auto& [name, fn] : groups) fn(table);
}

}  // namespace crest::peer
