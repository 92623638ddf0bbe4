/*
 * Wraps the dynamic loader: Load opens a library and returns an owner for its handle, the Find
 * functions look up exports through it, and the destructor closes it. Load also reads a
 * process-wide list of search folders, guarded by a mutex.
 */
#include "platform/dl/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "platform/dl/ordinal_table.h"

namespace crest::dl {
namespace {

std::mutex g_folders_mutex;  // guards g_folders
std::vector<std::string> g_folders;

// dlopen/dlsym/dlerror share one error slot per thread; read it at once.
std::string LoaderError(const char* fallback) {
    // Reading the message also clears it, and the copy made on return outlives the loader's own
    // buffer.
    const char* text = dlerror();
    return text != nullptr ? text : fallback;
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

void AddSearchFolder(std::string folder) {
    std::lock_guard lock(g_folders_mutex);
    g_folders.push_back(std::move(folder));
}

void ClearSearchFoldersForTesting() {
    std::lock_guard lock(g_folders_mutex);
    g_folders.clear();
}

std::unique_ptr<Library> Library::Load(const std::string& path, std::string* error) {
    if (path.empty()) {
        SetError(error, "empty library path");
        return nullptr;
    }
    if (path.find('/') == std::string::npos) {
        // Works on a copy so that the lock is free during dlopen, whose library initialisers may
        // themselves call AddSearchFolder or Load.
        std::vector<std::string> folders;
        {
            std::lock_guard lock(g_folders_mutex);
            folders = g_folders;
        }
        for (const std::string& folder : folders) {
            std::string candidate = folder + "/" + path;
            // The first folder that holds the file decides. If that file fails to load, the search
            // ends with its error and later folders are not tried.
            if (::access(candidate.c_str(), F_OK) != 0) continue;
            dlerror();
            if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
                return std::unique_ptr<Library>(new Library(handle, candidate));
            SetError(error, LoaderError("cannot load library"));
            return nullptr;
        }
    }
    dlerror();
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // the exports out of symbol lookup for other libraries.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        SetError(error, LoaderError("cannot load library"));
        return nullptr;
    }
    return std::unique_ptr<Library>(new Library(handle, path));
}

// The handle is never null, since Load builds a Library only after dlopen succeeds. Pointers from
// the Find functions must not be used after this.
Library::~Library() { dlclose(handle_); }

void* Library::Find(const char* name, std::string* error) const {
    if (name == nullptr || *name == '\0') {
        SetError(error, "empty export name");
        return nullptr;
    }
    // Clears an older message, so that the text read after a failed lookup belongs to this one.
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (symbol == nullptr) SetError(error, LoaderError("export not found"));
    return symbol;
}

void* Library::FindOrdinal(std::uint32_t ordinal, std::string* error) const {
    auto* table =
        static_cast<const crest_ordinal_table_t*>(Find(CREST_ORDINAL_TABLE_SYMBOL, error));
    if (table == nullptr) return nullptr;
    // The version is checked before count and entries are read, because another version might lay
    // them out differently.
    if (table->version != CREST_ORDINAL_TABLE_VERSION) {
        SetError(error, path_ + ": ordinal table of unknown version");
        return nullptr;
    }
    // A plain scan in table order, so the first of two entries with the same ordinal wins.
    for (std::uint32_t i = 0; i < table->count; ++i)
        if (table->entries[i].ordinal == ordinal) return table->entries[i].function;
    SetError(error, path_ + ": no export with ordinal " + std::to_string(ordinal));
    return nullptr;
}

}  // namespace crest::dl
