#include <spdlog/spdlog.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/win/messaging.h"

namespace crest::win {
namespace {

std::mutex g_names_mutex;                   // guards g_names
std::map<MessageId, std::string>* g_names;  // names handed out here, to report collisions

}  // namespace

MessageId RegisterWindowMessage(std::string_view name) {
    if (name.empty()) return 0;
    // FNV-1a over the name in ASCII lower case: every process derives the
    // same number without asking anyone.
    std::uint32_t hash = 2166136261u;
    std::string lower;
    for (char c : name) {
        const char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        lower += l;
        hash = (hash ^ static_cast<std::uint8_t>(l)) * 16777619u;
    }
    const MessageId id = kWmRegisteredFirst + hash % (kWmRegisteredLast - kWmRegisteredFirst + 1);
    std::lock_guard lock(g_names_mutex);
    if (g_names == nullptr) g_names = new std::map<MessageId, std::string>;
    auto [it, added] = g_names->emplace(id, lower);
    if (!added && it->second != lower) {
        spdlog::warn("win: registered messages \"{}\" and \"{}\" share number {}", it->second,
                     lower, id);
    }
    return id;
}

}  // namespace crest::win
