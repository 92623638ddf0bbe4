#include "app/start_token.h"

#include <cstring>

namespace lectern {

void OverwriteStartToken(char* argument) {
    if (argument == nullptr) return;
    char* dollar = std::strchr(argument, '$');
    if (dollar == nullptr) return;
    char* from = argument;
    int slashes = 0;
    while (from < dollar && slashes < 2) {
        if (*from++ == '/') ++slashes;
    }
    // Fewer than three pieces: the whole first part may be the token.
    if (slashes < 2) from = argument;
    std::memset(from, '*', static_cast<std::size_t>(dollar - from));
}

void HideStartToken(int argc, char** argv) {
    if (argc > 1 && argv != nullptr) OverwriteStartToken(argv[1]);
}

}  // namespace lectern
