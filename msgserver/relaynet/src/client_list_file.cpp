/*
 * Formats the client table as text, one line per slot in index order, and appends such text to a
 * file.
 */
#include "relaynet/client_list_file.h"

#include <arpa/inet.h>

#include <fstream>

#include "platform/text/codepage.h"

namespace relaynet {

// Slots without a client are listed too. The table is read without locking, so the caller holds
// its mutex. Slot 0 named A on socket 7 starts its line with 0::A::7::.
std::string FormatClientList(ClientTable& table) {
    std::string lines;
    for (std::size_t i = 0; i < table.size(); ++i) {
        ClientSlot& slot = table.at(i);
        in_addr address{};
        address.s_addr = slot.peer_address;
        char dotted[INET_ADDRSTRLEN] = "0.0.0.0";
        ::inet_ntop(AF_INET, &address, dotted, sizeof(dotted));
        lines += std::to_string(i) + "::" + crest::text::AnsiToUtf8(slot.name) +
                 "::" + std::to_string(slot.socket_number()) + "::" + dotted + "\r\n";
    }
    return lines;
}

bool AppendClientList(const std::string& path, const std::string& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out << lines;
    return static_cast<bool>(out);
}

}  // namespace relaynet
