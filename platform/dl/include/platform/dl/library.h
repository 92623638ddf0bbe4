#pragma once
// Libraries loaded at run time by file name, and their exports bound by name
// or by ordinal (see ordinal_table.h). Errors are values: a failed call
// returns false or null and leaves the loader's text (dlerror) in *error.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace crest::dl {

// Folders searched, in the order added, for a library named without a '/'
// before the loader's own search (which covers the program folder through the
// suite's run path). The stand-in for adding a folder to the DLL search path.
void AddSearchFolder(std::string folder);
void ClearSearchFoldersForTesting();

class Library {
  public:
    // Loads `path` (a path, or a bare file name: see AddSearchFolder). Null on
    // failure, with the reason in *error when error is given.
    static std::unique_ptr<Library> Load(const std::string& path, std::string* error = nullptr);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The export of that name; null when missing.
    void* Find(const char* name, std::string* error = nullptr) const;
    // The function the library's ordinal table lists under `ordinal`; null
    // when the library has no table or the table no such entry.
    void* FindOrdinal(std::uint32_t ordinal, std::string* error = nullptr) const;

    // Typed forms: FindAs<int(const char*)>("Name").
    template <class Fn>
    Fn* FindAs(const char* name, std::string* error = nullptr) const {
        return reinterpret_cast<Fn*>(Find(name, error));
    }
    template <class Fn>
    Fn* FindOrdinalAs(std::uint32_t ordinal, std::string* error = nullptr) const {
        return reinterpret_cast<Fn*>(FindOrdinal(ordinal, error));
    }

    const std::string& path() const { return path_; }

  private:
    Library(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}

    void* handle_;
    std::string path_;
};

}  // namespace crest::dl
