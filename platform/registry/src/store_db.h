#pragma once
// The SQLite side of the registry store: one connection per process, its
// schema, prepared statements and transactions. Private to crest_registry.

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/registry/registry.h"
#include "platform/registry/store.h"

namespace crest::registry::detail {

// A prepared statement from the store's cache, reset when it goes away.
class Statement {
  public:
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, const void* data, std::size_t size);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;

  private:
    sqlite3_stmt* stmt_;
};

class Store {
  public:
    // Opens (creating when missing) the database at `path`; nullptr on
    // failure, with the reason in *error. A file that is no database of
    // SQLite's, or a damaged one, is moved aside (its name followed by
    // ".unreadable-<time>", with its -wal and -shm) and the store made anew;
    // *renewal then says so.
    static std::shared_ptr<Store> Open(const std::string& path, int busy_timeout_ms,
                                       std::string* error, StoreRenewal* renewal);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Every use of the connection holds this.
    std::mutex& mutex() { return mutex_; }  // guards db_ and statements_

    std::int64_t RootId(Root root) const { return root_ids_[static_cast<int>(root)]; }
    bool IsRootId(std::int64_t id) const;

    Statement Prepare(const char* sql);
    bool Exec(const char* sql);
    // BEGIN IMMEDIATE: takes the write lock at once, waiting for other writers.
    bool BeginWrite();
    bool Commit();
    void Rollback();
    const char* LastError() const { return sqlite3_errmsg(db_); }

  private:
    explicit Store(sqlite3* db) : db_(db) {}
    // One opening of the file: *code is SQLite's error code when it fails,
    // *seen the file as it was opened.
    static std::shared_ptr<Store> OpenFile(const std::string& path, int busy_timeout_ms,
                                           std::string* error, int* code, struct stat* seen);
    bool CreateSchema();

    std::mutex mutex_;
    sqlite3* db_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
    std::array<std::int64_t, 7> root_ids_{};
};

// The process's connection, opened on first use; nullptr when the store
// cannot be opened (the reason is written to stderr, once while it stays the
// same). A store made anew is written there too and kept for TakeStoreRenewal.
std::shared_ptr<Store> CurrentStore();

// Case-insensitive form of a name: every UTF-16 unit upper-cased.
std::string FoldName(std::string_view name);

}  // namespace crest::registry::detail
