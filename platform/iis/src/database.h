#pragma once
// The layer's tables in the registry store's database file: one SQLite
// connection per process, opened on first use and again when the store's path
// changes. Every call runs inside one transaction, so what another process
// sees is always a whole change. Private to crest_iis.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace crest::iis::detail {

// A prepared statement, finalized when it goes.
class Stmt {
  public:
    Stmt(sqlite3* db, const char* sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& Bind(int index, std::int64_t value);
    Stmt& Bind(int index, std::string_view text);
    Stmt& BindBlob(int index, std::string_view bytes);
    // True while a row is there; false at the end or on an error (see ok()).
    bool Next();
    // Runs a statement that gives no rows; false on an error.
    bool Run();
    bool ok() const { return ok_; }
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    std::string Blob(int column) const;
    bool IsNull(int column) const;

  private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

class Db {
  public:
    explicit Db(sqlite3* db) : db_(db) {}
    Stmt Prepare(const char* sql) { return Stmt(db_, sql); }
    std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int Changes() const { return sqlite3_changes(db_); }

  private:
    sqlite3* db_;
};

// Runs `work` in a write transaction (taken at once, waiting for other
// writers); `work` returning false rolls it back. False when the store cannot
// be opened, the transaction fails or `work` said no. `work` must not call
// Write or Read itself.
bool Write(const std::function<bool(Db&)>& work);
// The same in a read transaction: one consistent view for all its queries.
bool Read(const std::function<bool(Db&)>& work);

// Case-insensitive form of a name (ASCII letters folded to upper case).
std::string Fold(std::string_view name);

}  // namespace crest::iis::detail
