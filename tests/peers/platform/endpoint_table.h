#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace crest::peer {

// A request as the peer's endpoints see it.
struct Request {
    std::string method;
    std::string path;                            // without the query
    std::string raw_query;                       // still percent-encoded
    std::map<std::string, std::string> query;    // decoded bytes (as sent: UTF-8 or GBK)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    // A query value as UTF-8 (GBK values converted); `fallback` when absent.
    std::string Param(const std::string& name, const std::string& fallback = "") const;
    bool Has(const std::string& name) const { return query.count(name) != 0; }
};

struct Response {
    int status = 200;
    std::string body;
    std::string content_type = "application/json; charset=utf-8";
    std::map<std::string, std::string> headers;
    int delay_ms = 0;
};

using Handler = std::function<Response(const Request&)>;

// The built-in answers, by method and exact path ("*" method: any).
class EndpointTable {
  public:
    void add(const std::string& method, const std::string& path, Handler handler);
    // Shorthand for a fixed answer.
    void add(const std::string& method, const std::string& path, int status,
             const std::string& body,
             const std::string& content_type = "application/json; charset=utf-8");
    // nullptr when no endpoint serves the request.
    const Handler* Find(const std::string& method, const std::string& path) const;
    std::vector<std::string> Describe() const;  // "GET /path" lines

  private:
    std::map<std::pair<std::string, std::string>, Handler> handlers_;
};

// Every group of endpoints registers itself at start-up (see PEER_ENDPOINT_GROUP).
using GroupFunction = void (*)(EndpointTable&);
struct GroupRegistrar {
    GroupRegistrar(const char* name, GroupFunction fn);
};
// Fills `table` from every registered group, in name order.
void BuildDefaultTable(EndpointTable& table);

}  // namespace crest::peer

// PEER_ENDPOINT_GROUP(name) { table.add("GET", "/path", handler); }
// in a file endpoints_<name>.cpp of this folder (the build picks those up).
#define PEER_ENDPOINT_GROUP(name)                                                \
    static void peer_endpoint_group_##name(::crest::peer::EndpointTable& table); \
    static const ::crest::peer::GroupRegistrar peer_endpoint_registrar_##name(   \
        #name, &peer_endpoint_group_##name);                                     \
    static void peer_endpoint_group_##name(::crest::peer::EndpointTable& table)
