#include "store_db.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/proc/private_files.h"

namespace crest::registry::detail {
namespace {

constexpr const char* kRootNames[] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",
};

// Makes the folder (0700) and the file (0600) before SQLite opens it, so the
// store is never readable by others, not even for a moment. SQLite gives the
// -wal and -shm files the mode of the database file. A folder or file that
// is a link, another user's, or writable by others is refused: whoever could
// write there could plant settings (a publisher key, a program to run).
bool PrepareFile(const std::string& path, std::string* error, struct stat* seen) {
    if (path.empty()) {
        *error = "no store: neither CRESTHALL_REGISTRY, XDG_DATA_HOME nor HOME is set";
        return false;
    }
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !proc::EnsurePrivateFolder(path.substr(0, slash), proc::kOthersMayWrite, error))
        return false;
    const proc::UniqueFd fd =
        proc::OpenPrivateFile(path, O_RDWR | O_CREAT, proc::kOthersMayWrite, error);
    if (!fd) return false;
    struct stat st {};
    // A store of ours that others could read (an older file): read by us only from now on.
    if (::fstat(fd.get(), &st) == 0 && (st.st_mode & 0077) != 0) ::fchmod(fd.get(), 0600);
    *seen = st;
    return true;
}

// What SQLite says of a file that is not one of its databases, or a damaged one.
bool Unreadable(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Moves the unreadable store file aside with its -wal and -shm, unless it is
// no longer the file that was opened (another process has made the store
// anew meanwhile: that store stays). The new name is the file's followed by
// ".unreadable-<local time>" (and "-<n>" when that is taken).
bool MoveAside(const std::string& path, const struct stat& seen, std::string* moved,
               std::string* error) {
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0 || now.st_ino != seen.st_ino ||
        now.st_dev != seen.st_dev) {
        *moved = path;  // made anew by someone else
        return true;
    }
    const std::time_t clock = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&clock, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside = path + ".unreadable-" + stamp;
    struct stat taken {};
    for (int n = 2; ::lstat(aside.c_str(), &taken) == 0; ++n)
        aside = path + ".unreadable-" + stamp + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        *error = "cannot move the unreadable store " + path + " aside: " + std::strerror(errno);
        return false;
    }
    for (const char* side : {"-wal", "-shm"}) {
        const std::string file = path + side;
        if (::rename(file.c_str(), (aside + side).c_str()) != 0 && errno != ENOENT)
            ::unlink(file.c_str());
    }
    *moved = aside;
    return true;
}

}  // namespace

Statement::~Statement() {
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (stmt_ != nullptr) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    if (stmt_ != nullptr)
        sqlite3_bind_text(stmt_, index, text.empty() ? "" : text.data(),
                          static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindBlob(int index, const void* data, std::size_t size) {
    // A null pointer would bind NULL; an empty value is a zero-length blob.
    static const char kEmpty = 0;
    if (stmt_ != nullptr)
        sqlite3_bind_blob(stmt_, index, size == 0 ? &kEmpty : data, static_cast<int>(size),
                          SQLITE_TRANSIENT);
    return *this;
}

int Statement::Step() { return stmt_ == nullptr ? SQLITE_MISUSE : sqlite3_step(stmt_); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
}

std::string Statement::Blob(int column) const {
    const void* data = sqlite3_column_blob(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
}

std::shared_ptr<Store> Store::OpenFile(const std::string& path, int busy_timeout_ms,
                                       std::string* error, int* code, struct stat* seen) {
    *code = SQLITE_OK;
    if (std::string why; !PrepareFile(path, &why, seen)) {
        *error = "the store is refused: " + why;
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(
        path.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    if (rc != SQLITE_OK) {
        *code = db != nullptr ? sqlite3_extended_errcode(db) : rc;
        *error = "cannot open " + path + ": " +
                 (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busy_timeout_ms);
    std::shared_ptr<Store> store(new Store(db));
    if (!store->CreateSchema()) {
        *code = sqlite3_extended_errcode(db);
        *error = "cannot prepare " + path + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    return store;
}

std::shared_ptr<Store> Store::Open(const std::string& path, int busy_timeout_ms, std::string* error,
                                   StoreRenewal* renewal) {
    struct stat seen {};
    int code = SQLITE_OK;
    std::shared_ptr<Store> store = OpenFile(path, busy_timeout_ms, error, &code, &seen);
    if (store || !Unreadable(code)) return store;
    // Random bytes or a damaged file: nothing in it can be read, and every
    // later opening would fail the same way. It is kept aside for whoever
    // wants to look at it, and the settings start again from their defaults.
    const std::string reason = *error;
    std::string moved;
    if (!MoveAside(path, seen, &moved, error)) return nullptr;
    store = OpenFile(path, busy_timeout_ms, error, &code, &seen);
    if (store && renewal != nullptr && moved != path) *renewal = {path, moved, reason};
    return store;
}

Store::~Store() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

bool Store::CreateSchema() {
    // journal_mode takes effect for the file, once; later opens find it set.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL")) return false;
    if (!BeginWrite()) return false;
    bool ok = Exec(
                  "CREATE TABLE IF NOT EXISTS keys("
                  " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                  " parent INTEGER NOT NULL,"
                  " name TEXT NOT NULL,"
                  " fold TEXT NOT NULL,"
                  " class TEXT NOT NULL DEFAULT '',"
                  " UNIQUE(parent, fold))") &&
              Exec(
                  "CREATE TABLE IF NOT EXISTS vals("
                  " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                  " key INTEGER NOT NULL,"
                  " name TEXT NOT NULL,"
                  " fold TEXT NOT NULL,"
                  " type INTEGER NOT NULL,"
                  " data BLOB NOT NULL,"
                  " UNIQUE(key, fold))");
    // The predefined roots, then HKLM\SOFTWARE\Classes, which HKCR stands for.
    for (int i = 0; ok && i < 7; ++i) {
        Statement insert =
            Prepare("INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES(?, 0, ?, ?)");
        ok = insert.Bind(1, i + 1).Bind(2, kRootNames[i]).Bind(3, kRootNames[i]).Step() ==
             SQLITE_DONE;
        root_ids_[i] = i + 1;
    }
    std::int64_t parent = RootId(Root::kLocalMachine);
    for (const char* name : {"SOFTWARE", "Classes"}) {
        if (!ok) break;
        {
            Statement insert =
                Prepare("INSERT OR IGNORE INTO keys(parent, name, fold) VALUES(?, ?, ?)");
            ok = insert.Bind(1, parent).Bind(2, name).Bind(3, FoldName(name)).Step() == SQLITE_DONE;
        }
        Statement find = Prepare("SELECT id FROM keys WHERE parent = ? AND fold = ?");
        find.Bind(1, parent).Bind(2, FoldName(name));
        ok = ok && find.Step() == SQLITE_ROW;
        if (ok) parent = find.Int(0);
    }
    root_ids_[static_cast<int>(Root::kClassesRoot)] = parent;
    // The layout's version, for whoever changes it later.
    ok = ok && Exec("PRAGMA user_version = 1");
    if (!ok) {
        Rollback();
        return false;
    }
    return Commit();
}

bool Store::IsRootId(std::int64_t id) const {
    for (std::int64_t root : root_ids_)
        if (root == id) return true;
    return false;
}

Statement Store::Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return Statement(it->second);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return Statement(nullptr);
    statements_.emplace(sql, stmt);
    return Statement(stmt);
}

bool Store::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Store::BeginWrite() { return Exec("BEGIN IMMEDIATE"); }

bool Store::Commit() {
    if (Exec("COMMIT")) return true;
    Rollback();
    return false;
}

void Store::Rollback() {
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}

}  // namespace crest::registry::detail
