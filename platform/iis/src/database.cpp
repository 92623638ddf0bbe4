/*
 * Runs callers' work on a shared SQLite handle, one transaction at a time. Write and Read differ
 * in the BEGIN they hand to Transaction, which takes the mutex, gets the handle from OpenLocked,
 * calls the work with a Db and commits if it returned true. Inside the work, Stmt carries a
 * failure along in ok_, so a chain of binds and steps can be checked once at its end.
 */
#include "database.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/registry/registry.h"
#include "platform/registry/store.h"

namespace crest::iis::detail {
namespace {

// How long a statement waits for a lock held by another connection before it fails: 30 seconds.
constexpr int kBusyTimeoutMs = 30000;

// Runs at each open, hence IF NOT EXISTS. The `fold` columns hold Fold(name), so keys ignore ASCII
// case while `name` keeps its spelling. AUTOINCREMENT keeps the id of a deleted node from being
// given to a later one, so an object still holding the old id cannot reach a different node.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS iis_accounts("
    " fold TEXT PRIMARY KEY, name TEXT NOT NULL, password_hash TEXT NOT NULL,"
    " comment TEXT NOT NULL, flags INTEGER NOT NULL, privilege INTEGER NOT NULL,"
    " suite_made INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS iis_members("
    " group_fold TEXT NOT NULL, account_fold TEXT NOT NULL,"
    " PRIMARY KEY(group_fold, account_fold));"
    "CREATE TABLE IF NOT EXISTS iis_services("
    " fold TEXT PRIMARY KEY, name TEXT NOT NULL, state INTEGER NOT NULL,"
    " start_type INTEGER NOT NULL, start_ok INTEGER NOT NULL, resume_ok INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS iis_nodes("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, name TEXT NOT NULL,"
    " fold TEXT NOT NULL, class TEXT NOT NULL, UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS iis_props("
    " node INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL, type INTEGER NOT NULL,"
    " value BLOB NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY(node, fold));";

struct Connection {
    std::string path;
    sqlite3* db = nullptr;
    // SQLite can hand back a handle even when opening fails, so it is closed on that path too;
    // closing a null handle does nothing.
    ~Connection() { sqlite3_close(db); }
};

std::mutex g_mutex;  // guards g_connection and every use of its handle
std::unique_ptr<Connection> g_connection;

// The registry makes the database file (owner-only) and its folder; the
// layer's tables are added to that file, never a file of its own.
sqlite3* OpenLocked() {
    const std::string path = registry::StorePath();
    if (g_connection && g_connection->path == path) return g_connection->db;
    g_connection.reset();
    registry::Key probe;
    // Called for its effect on the file, not for the key: the open below has no SQLITE_OPEN_CREATE
    // and fails if the file is missing.
    registry::OpenKey(registry::Root::kLocalMachine, "", registry::Access::kRead, &probe);
    auto connection = std::make_unique<Connection>();
    connection->path = path;
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection; g_mutex takes its
    // place, so the handle must not be used without it.
    int rc = sqlite3_open_v2(path.c_str(), &connection->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "iis: cannot open the store %s: %s\n", path.c_str(),
                     sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
    char* error = nullptr;
    if (sqlite3_exec(connection->db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "iis: cannot prepare the store %s: %s\n", path.c_str(),
                     error != nullptr ? error : "?");
        sqlite3_free(error);
        return nullptr;
    }
    // Kept only once the tables are ready; the early returns above close the connection, and the
    // next call starts afresh.
    g_connection = std::move(connection);
    return g_connection->db;
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Transaction(const char* begin, const std::function<bool(Db&)>& work) {
    // Held until the transaction has ended. The mutex is not recursive, which is why work may not
    // start another transaction.
    std::lock_guard lock(g_mutex);
    sqlite3* db = OpenLocked();
    if (db == nullptr || !Exec(db, begin)) return false;
    Db handle(db);
    bool ok = false;
    try {
        ok = work(handle);
    } catch (...) {
        // An exception from the work becomes a plain false, so that the rollback below still runs
        // and the shared connection is not left inside a transaction.
        ok = false;
    }
    if (ok && Exec(db, "COMMIT")) return true;
    // Reached after a failed COMMIT as well, since that can leave the transaction open and the
    // next BEGIN would then fail.
    Exec(db, "ROLLBACK");
    return false;
}

}  // namespace

Stmt::Stmt(sqlite3* db, const char* sql) {
    ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
}

Stmt::~Stmt() { sqlite3_finalize(stmt_); }

Stmt& Stmt::Bind(int index, std::int64_t value) {
    if (ok_) ok_ = sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
    return *this;
}

Stmt& Stmt::Bind(int index, std::string_view text) {
    // An empty view may have a null pointer, which SQLite would bind as NULL and a NOT NULL column
    // would refuse. SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as
    // Fold(name) may be passed.
    if (ok_)
        ok_ = sqlite3_bind_text(stmt_, index, text.empty() ? "" : text.data(),
                                static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
}

Stmt& Stmt::BindBlob(int index, std::string_view bytes) {
    static const char kEmpty = 0;
    if (ok_)
        ok_ = sqlite3_bind_blob(stmt_, index, bytes.empty() ? &kEmpty : bytes.data(),
                                static_cast<int>(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
}

bool Stmt::Next() {
    if (!ok_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // The normal end leaves ok_ true, which lets callers tell "no row" from an error.
    if (rc != SQLITE_DONE) ok_ = false;
    return false;
}

bool Stmt::Run() {
    while (Next()) {
    }
    return ok_;
}

std::int64_t Stmt::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Stmt::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    // The size is asked for after the text, since fetching the text may convert the value and
    // change its length.
    const int size = sqlite3_column_bytes(stmt_, column);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
}

std::string Stmt::Blob(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
}

bool Stmt::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// Taking the write lock at BEGIN means that work which reads first and then writes cannot find,
// halfway through, that another writer got in between.
bool Write(const std::function<bool(Db&)>& work) { return Transaction("BEGIN IMMEDIATE", work); }

bool Read(const std::function<bool(Db&)>& work) { return Transaction("BEGIN", work); }

std::string Fold(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace crest::iis::detail
