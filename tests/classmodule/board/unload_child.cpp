// Loads libdeskpanel.so as the teacher program does, starts its log and ends
// through std::exit, with the library unloaded first ("unload") or still
// loaded ("keep"). Exits 0 when nothing went wrong on the way out.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "deskpanel/exports.h"
#include "platform/dl/library.h"

// The host keeps the library until the process ends (reachable: no leak).
crest::dl::Library* g_kept = nullptr;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s LIBRARY LOG_FOLDER unload|keep\n", argv[0]);
        return 2;
    }
    std::string error;
    std::unique_ptr<crest::dl::Library> library = crest::dl::Library::Load(argv[1], &error);
    if (!library) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    auto* log_file_path = library->FindAs<LogFilePathFn>("LogFilePath");
    if (!log_file_path) return 4;
    log_file_path(argv[2]);
    if (std::string(argv[3]) == "unload")
        library.reset();
    else
        g_kept = library.release();
    std::exit(0);
}
