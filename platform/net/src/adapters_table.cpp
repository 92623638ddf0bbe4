// The adapter table file that tests hand to the programs they start.

#include <fstream>

#include "platform/net/adapters.h"

namespace crest::net {
namespace {

// Carriage returns are stripped too, so a file with CR LF line ends reads the same.
std::string Trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

// Writes the format ReadAdapterTable takes, replacing any file at the path.
bool WriteAdapterTable(const std::string& path, const std::vector<Adapter>& adapters) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    for (const Adapter& adapter : adapters) {
        out << "[adapter]\n";
        out << "name = " << adapter.name << "\n";
        out << "description = " << adapter.description << "\n";
        // Left out when empty, because the reader would refuse a "mac" line without digits.
        if (!adapter.mac.empty()) out << "mac = " << MacText(adapter.mac) << "\n";
        for (const AdapterAddress& address : adapter.addresses)
            out << "address = " << address.ip << " " << address.mask << "\n";
        out << "gateway = " << adapter.gateway << "\n";
        out << "loopback = " << (adapter.loopback ? 1 : 0) << "\n\n";
    }
    // Flushing here brings write errors still hidden by buffering, such as a full disk, into the
    // result.
    return static_cast<bool>(out.flush());
}

// The table is built aside and moved to the caller only at the end, so a failure leaves *adapters
// as it was. `error` may be null.
bool ReadAdapterTable(const std::string& path, std::vector<Adapter>* adapters, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = path + ": " + why;
        return false;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be read");
    std::vector<Adapter> table;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line == "[adapter]") {
            table.emplace_back();
            continue;
        }
        // The first '=' splits the line, so a value may itself contain one. A key before the first
        // "[adapter]" has no adapter to go to and fails.
        std::size_t equals = line.find('=');
        if (equals == std::string::npos || table.empty())
            return fail("line " + std::to_string(number) + " is not understood");
        std::string key = Trim(line.substr(0, equals));
        std::string value = Trim(line.substr(equals + 1));
        Adapter& adapter = table.back();
        if (key == "name") {
            adapter.name = value;
        } else if (key == "description") {
            adapter.description = value;
        } else if (key == "mac") {
            auto mac = ParseMac(value);
            if (!mac) return fail("line " + std::to_string(number) + ": bad MAC address");
            adapter.mac = *mac;
        } else if (key == "address") {
            std::size_t blank = value.find(' ');
            std::string ip = Trim(value.substr(0, blank));
            std::string mask = blank == std::string::npos ? "0.0.0.0" : Trim(value.substr(blank));
            adapter.addresses.push_back({ip, mask});
        } else if (key == "gateway") {
            adapter.gateway = value;
        } else if (key == "loopback") {
            // Any value other than "1" or "true" reads as false without an error.
            adapter.loopback = value == "1" || value == "true";
        } else {
            return fail("line " + std::to_string(number) + ": unknown key " + key);
        }
    }
    // Gives an adapter without addresses the same placeholder that the system list uses, so
    // callers find at least one entry either way.
    for (Adapter& adapter : table)
        if (adapter.addresses.empty()) adapter.addresses.push_back({"0.0.0.0", "0.0.0.0"});
    *adapters = std::move(table);
    return true;
}

}  // namespace crest::net
