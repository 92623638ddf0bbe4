/*
 * Turns backslash-separated paths into rows of the keys table and finds, adds and deletes those
 * rows by id. A path is split into pieces, which Resolve then follows down from a starting id with
 * one FindChild per piece. A removal works on a flat list of ids, which CollectTree gathers first.
 * The lookups tell SQLITE_DONE, meaning no such row, from other codes, so a missing key and a
 * failing store get different statuses.
 */
#include "key_paths.h"

#include "platform/text/codepage.h"

namespace crest::registry::detail {

// *pieces holds views into `path`, so the characters behind it must outlive them.
Status SplitKeyPath(std::string_view path, std::vector<std::string_view>* pieces) {
    pieces->clear();
    std::size_t start = 0;
    // An empty path gets one pass that adds nothing. For A\B, start goes 0, 2, 4 and the loop
    // ends, 4 being past size 3.
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view piece = path.substr(start, end - start);
        if (!piece.empty()) {
            if (text::Utf16Length(piece) > kMaxKeyNameLength) return Status::kInvalidParameter;
            pieces->push_back(piece);
        }
        start = end + 1;
    }
    return Status::kSuccess;
}

Status CheckAlive(Store& store, std::int64_t id) {
    if (store.IsRootId(id)) return Status::kSuccess;
    Statement find = store.Prepare("SELECT 1 FROM keys WHERE id = ?");
    int rc = find.Bind(1, id).Step();
    if (rc == SQLITE_ROW) return Status::kSuccess;
    return rc == SQLITE_DONE ? Status::kKeyDeleted : Status::kIoFailed;
}

Status FindChild(Store& store, std::int64_t parent, std::string_view name, std::int64_t* id) {
    Statement find = store.Prepare("SELECT id FROM keys WHERE parent = ? AND fold = ?");
    int rc = find.Bind(1, parent).Bind(2, FoldName(name)).Step();
    if (rc == SQLITE_ROW) {
        *id = find.Int(0);
        return Status::kSuccess;
    }
    return rc == SQLITE_DONE ? Status::kFileNotFound : Status::kIoFailed;
}

Status AddChild(Store& store, std::int64_t parent, std::string_view name,
                std::string_view key_class, std::int64_t* id) {
    Statement insert =
        store.Prepare("INSERT INTO keys(parent, name, fold, class) VALUES(?, ?, ?, ?)");
    insert.Bind(1, parent).Bind(2, name).Bind(3, FoldName(name)).Bind(4, key_class);
    // UNIQUE(parent, fold) makes a duplicate name fail here with kIoFailed, so look for the child
    // first.
    if (insert.Step() != SQLITE_DONE) return Status::kIoFailed;
    Statement last = store.Prepare("SELECT last_insert_rowid()");
    if (last.Step() != SQLITE_ROW) return Status::kIoFailed;
    *id = last.Int(0);
    return Status::kSuccess;
}

Status Resolve(Store& store, std::int64_t start, const std::vector<std::string_view>& pieces,
               std::int64_t* id) {
    std::int64_t current = start;
    for (std::string_view piece : pieces) {
        // FindChild binds the old `current` before it writes the new one.
        Status status = FindChild(store, current, piece, &current);
        if (!Ok(status)) return status;
    }
    *id = current;
    return Status::kSuccess;
}

Status CollectTree(Store& store, std::int64_t top, std::vector<std::int64_t>* ids) {
    ids->assign(1, top);
    // The list doubles as the queue and grows while it is read; an index stays valid when
    // push_back reallocates.
    for (std::size_t i = 0; i < ids->size(); ++i) {
        Statement children = store.Prepare("SELECT id FROM keys WHERE parent = ?");
        children.Bind(1, (*ids)[i]);
        int rc;
        while ((rc = children.Step()) == SQLITE_ROW) ids->push_back(children.Int(0));
        if (rc != SQLITE_DONE) return Status::kIoFailed;
    }
    return Status::kSuccess;
}

// A failure midway leaves the earlier deletions done, so the caller has to roll back its
// transaction.
Status DeleteIds(Store& store, const std::vector<std::int64_t>& ids, bool keep_key) {
    for (std::int64_t id : ids) {
        Statement values = store.Prepare("DELETE FROM vals WHERE key = ?");
        if (values.Bind(1, id).Step() != SQLITE_DONE) return Status::kIoFailed;
        if (keep_key) continue;
        Statement key = store.Prepare("DELETE FROM keys WHERE id = ?");
        if (key.Bind(1, id).Step() != SQLITE_DONE) return Status::kIoFailed;
    }
    return Status::kSuccess;
}

}  // namespace crest::registry::detail
