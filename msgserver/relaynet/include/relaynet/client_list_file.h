#pragma once
// The client list: one line per slot, "index::name::socket::address" and
// CR LF, appended to a text file.

#include <string>

#include "relaynet/client_table.h"

namespace relaynet {

// The lines of the whole table (the table lock held by the caller).
std::string FormatClientList(ClientTable& table);

// Appends `lines` to `path`, creating it when missing; false when it cannot
// be opened.
bool AppendClientList(const std::string& path, const std::string& lines);

}  // namespace relaynet
