#pragma once
// Where the teaching-event services are: the post URL of a sub-system
// ("890" teaching events, "843" learning results).

#include <string>

namespace lectern {

// The path of the event service under its sub-system's service address.
inline constexpr const char* kBigDataPostPath = "api/IndepedentEvent/PostOne";

// Resolves `system_id` on the platform at `ip`:`port` and makes the post URL
// (its service address + kBigDataPostPath), the host and the port of that
// address. The three outputs are emptied first; false when the sub-system
// cannot be resolved.
bool GetBigDataServerUrl(const std::string& ip, const std::string& port,
                         const std::string& system_id, std::string& post_url, std::string& host,
                         std::string& server_port);

}  // namespace lectern
