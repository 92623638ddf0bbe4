// Test helper: writes `count` values named <tag>-<n> under
// HKCU\Software\Concurrency (creating the shared subkeys on the way) and
// exits 0 only when every write succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/registry/registry.h"

namespace reg = crest::registry;

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::string tag = argv[1];
    int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        reg::Key key;
        std::string sub = "Software\\Concurrency\\Shared" + std::to_string(i % 7);
        reg::Status status = reg::CreateKey(reg::Root::kCurrentUser, sub, reg::Access::kAll, &key);
        if (reg::Ok(status)) status = key.SetString(tag + "-" + std::to_string(i), tag);
        reg::Key top;
        if (reg::Ok(status))
            status = reg::CreateKey(reg::Root::kCurrentUser, "Software\\Concurrency",
                                    reg::Access::kAll, &top);
        if (reg::Ok(status)) status = top.SetDword(tag + "-" + std::to_string(i), i);
        if (!reg::Ok(status)) {
            std::fprintf(stderr, "write %d failed: %s\n", i, reg::StatusText(status));
            return 1;
        }
    }
    return 0;
}
