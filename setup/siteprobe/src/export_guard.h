#pragma once
// What every export does around its work: nothing thrown leaves it, and a
// returned text stays the library's until the same export is called again.

#include <string>
#include <utility>

namespace siteprobe {

// Runs `work`; `fallback` when it throws.
template <class T, class Work>
T Guarded(T fallback, Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        return fallback;
    }
}

// Keeps `text` in the export's own slot and hands out its characters.
inline const char* KeepText(std::string& slot, std::string text) noexcept {
    try {
        slot = std::move(text);
    } catch (...) {
        slot.clear();
    }
    return slot.c_str();
}

// A UTF-8 argument as text; null as empty.
inline std::string Arg(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace siteprobe
