// Where the store is, the process's connection to it, and its switches.

#include <locale.h>
#include <wctype.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/registry/store.h"
#include "platform/text/codepage.h"
#include "store_db.h"

namespace crest::registry {
namespace {

std::mutex g_store_mutex;  // guards g_store, g_renewal and g_last_error
std::shared_ptr<detail::Store> g_store;
std::optional<StoreRenewal> g_renewal;  // a store made anew, not yet told
std::string g_last_error;               // the last opening's failure, told once
std::atomic<int> g_busy_timeout_ms{30000};
std::atomic<unsigned> g_read_only_roots{0};  // bit per Root

struct RootEntry {
    const char* name;
    const char* short_name;
    Root root;
};
// RootName indexes this table by the enum's value, so the rows must stay in the order of Root.
constexpr RootEntry kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", Root::kClassesRoot},
    {"HKEY_CURRENT_USER", "HKCU", Root::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", "HKLM", Root::kLocalMachine},
    {"HKEY_USERS", "HKU", Root::kUsers},
    {"HKEY_PERFORMANCE_DATA", "HKPD", Root::kPerformanceData},
    {"HKEY_CURRENT_CONFIG", "HKCC", Root::kCurrentConfig},
    {"HKEY_DYN_DATA", "HKDD", Root::kDynData},
};

unsigned Bit(Root root) { return 1u << static_cast<unsigned>(root); }

// The roots that $CRESTHALL_REGISTRY_READONLY names.
unsigned ReadOnlyFromEnvironment() {
    // Read afresh on every call, so nothing here has to be reset when the variable changes.
    const char* env = std::getenv("CRESTHALL_REGISTRY_READONLY");
    if (env == nullptr || *env == '\0') return 0;
    std::string list = env;
    // These words count only as the whole value: in "all,HKCU" the item "all" matches no root and
    // just HKCU's bit is set.
    if (list == "1" || list == "all" || list == "*") return ~0u;
    unsigned bits = 0;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        // Long and short names both match, exactly and with case; an unknown or empty item sets no
        // bit.
        for (const RootEntry& entry : kRoots)
            if (item == entry.name || item == entry.short_name) bits |= Bit(entry.root);
        start = end + 1;
    }
    return bits;
}

}  // namespace

// Takes the long names only, with exact case: "HKLM" gives nullopt.
std::optional<Root> RootFromName(std::string_view name) {
    for (const RootEntry& entry : kRoots)
        if (name == entry.name) return entry.root;
    return std::nullopt;
}

const char* RootName(Root root) { return kRoots[static_cast<int>(root)].name; }

const char* StatusText(Status status) {
    switch (status) {
        case Status::kSuccess:
            return "success";
        case Status::kFileNotFound:
            return "not found";
        case Status::kAccessDenied:
            return "access denied";
        case Status::kInvalidHandle:
            return "invalid handle";
        case Status::kInvalidParameter:
            return "invalid parameter";
        case Status::kMoreData:
            return "more data is available";
        case Status::kNoMoreItems:
            return "no more items";
        case Status::kIoFailed:
            return "registry store could not be read or written";
        case Status::kKeyDeleted:
            return "key has been deleted";
        case Status::kUnsupportedType:
            return "unsupported value type";
    }
    // Reached only by a number cast to Status that is none of the cases above.
    return "unknown registry status";
}

// The first variable that is set and not empty wins. CRESTHALL_REGISTRY is the file itself, while
// the other two give a base folder: HOME=/home/u leads to
// /home/u/.local/share/cresthall/registry.db. An empty result makes the opening fail with a
// message.
std::string StorePath() {
    if (const char* env = std::getenv("CRESTHALL_REGISTRY"); env != nullptr && *env != '\0')
        return env;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        // No home: there is no folder of this user's own, and a shared one
        // would let another user plant the settings.
        return {};
    }
    return base + "/cresthall/registry.db";
}

std::optional<StoreRenewal> TakeStoreRenewal() {
    std::lock_guard lock(g_store_mutex);
    std::optional<StoreRenewal> taken = std::move(g_renewal);
    // A moved-from optional still holds a value, so without this reset the next call would report
    // a renewal again.
    g_renewal.reset();
    return taken;
}

// Whoever still holds the shared_ptr keeps the old connection open; only the next CurrentStore
// opens a new one. Clearing the last error lets the same failure be printed again.
void ResetStoreForTesting() {
    std::lock_guard lock(g_store_mutex);
    g_store.reset();
    g_last_error.clear();
}

void SetBusyTimeout(std::chrono::milliseconds timeout) {
    // Stored before the connection is dropped: the other way round, another thread could reopen in
    // between with the old timeout.
    g_busy_timeout_ms = static_cast<int>(timeout.count());
    std::lock_guard lock(g_store_mutex);
    if (g_store) {
        // The next connection picks the new value up; the open one is replaced.
        g_store.reset();
    }
}

void SetReadOnly(Root root, bool read_only) {
    // HKCR stands for a key inside HKLM, so the two share one switch, kept in HKLM's bit.
    if (root == Root::kClassesRoot) root = Root::kLocalMachine;
    if (read_only)
        g_read_only_roots |= Bit(root);
    else
        g_read_only_roots &= ~Bit(root);
}

bool IsReadOnly(Root root) {
    // The environment is added to the switches, so SetReadOnly(root, false) cannot lift what the
    // variable names. It may set HKCR's bit alone, which is why both bits are tested for either
    // root.
    unsigned bits = g_read_only_roots.load() | ReadOnlyFromEnvironment();
    if (root == Root::kClassesRoot || root == Root::kLocalMachine)
        return (bits & (Bit(Root::kLocalMachine) | Bit(Root::kClassesRoot))) != 0;
    return (bits & Bit(root)) != 0;
}

namespace detail {

std::shared_ptr<Store> CurrentStore() {
    // Held through the whole opening, so two threads making the first call cannot open two
    // connections.
    std::lock_guard lock(g_store_mutex);
    if (g_store) return g_store;
    std::string error;
    StoreRenewal renewal;
    g_store = Store::Open(StorePath(), g_busy_timeout_ms.load(), &error, &renewal);
    // The path is filled in only when an unreadable store was replaced. The message has to come
    // before the move below, which takes the strings away.
    if (!renewal.path.empty()) {
        std::fprintf(stderr,
                     "registry: the store %s could not be read (%s); it was moved to %s and "
                     "made anew\n",
                     renewal.path.c_str(), renewal.reason.c_str(), renewal.moved_to.c_str());
        g_renewal = std::move(renewal);
    }
    if (g_store) {
        g_last_error.clear();
    } else if (error != g_last_error) {
        // Every registry call tries again: the same failure is told once.
        std::fprintf(stderr, "registry: %s\n", error.c_str());
        g_last_error = error;
    }
    return g_store;
}

// The result is stored in the fold columns and compared byte for byte, so a change to this mapping
// would leave existing names unfindable.
std::string FoldName(std::string_view name) {
    bool ascii = true;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    // Plain ASCII needs no conversion or locale: "Run" becomes "RUN".
    if (ascii) {
        std::string folded(name);
        for (char& c : folded)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return folded;
    }
    // Made once and kept for the life of the process, so folding does not follow the program's own
    // locale. If it cannot be made, only a to z are raised in the loop below.
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::u16string wide = text::Utf8ToUtf16(name);
    for (char16_t& unit : wide) {
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;  // surrogates stay as they are
        wint_t upper = utf8 != static_cast<locale_t>(0)
                           ? towupper_l(static_cast<wint_t>(unit), utf8)
                           : (unit >= u'a' && unit <= u'z' ? unit - u'a' + u'A' : unit);
        // An upper case beyond one UTF-16 unit is dropped and the unit stays, so folding never
        // changes the number of units.
        if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
    }
    return text::Utf16ToUtf8(wide);
}

}  // namespace detail
}  // namespace crest::registry
