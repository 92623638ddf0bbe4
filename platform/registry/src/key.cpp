// Keys: opening, creating and deleting them, and the Key handle's own life.

#include <string>
#include <vector>

#include "key_paths.h"
#include "platform/registry/store.h"
#include "store_db.h"

namespace crest::registry {

using detail::Statement;
using detail::Store;

// For HKEY_CLASSES_ROOT only the member root_ changes, so that permission is judged by HKLM; the
// id is looked up with the parameter and still names the classes key. Without a store the key is
// marked broken, which lets Check tell this case from a key that was never opened.
Key::Key(Root root) : store_(detail::CurrentStore()), root_(root), access_(Access::kAll) {
    if (root_ == Root::kClassesRoot) root_ = Root::kLocalMachine;
    if (store_)
        id_ = store_->RootId(root);
    else
        broken_ = true;
}

Status Key::Check() const {
    if (store_) return Status::kSuccess;
    return broken_ ? Status::kIoFailed : Status::kInvalidHandle;
}

// Moving the shared pointer leaves the source without a store, so it reads as closed.
Key::Key(Key&& other) noexcept
    : store_(std::move(other.store_)),
      id_(other.id_),
      root_(other.root_),
      access_(other.access_),
      broken_(other.broken_) {
    other.id_ = 0;
}

Key& Key::operator=(Key&& other) noexcept {
    // Without this test a self-move would reset the key's own id to 0.
    if (this != &other) {
        store_ = std::move(other.store_);
        id_ = other.id_;
        root_ = other.root_;
        access_ = other.access_;
        broken_ = other.broken_;
        other.id_ = 0;
    }
    return *this;
}

Key::~Key() = default;

// Clearing broken_ too makes a closed key answer kInvalidHandle, even if it came from a root
// without a store.
void Key::Close() {
    store_.reset();
    id_ = 0;
    broken_ = false;
}

// Writes *out only after the last use of the parent, so both may be the same object; on failure
// that object ends up closed.
Status OpenKey(const Key& parent, std::string_view subkey, Access access, Key* out) {
    if (out == nullptr) return Status::kInvalidParameter;
    if (Status usable = parent.Check(); !Ok(usable)) {
        out->Close();
        return usable;
    }
    std::vector<std::string_view> pieces;
    Status status = detail::SplitKeyPath(subkey, &pieces);
    std::int64_t id = 0;
    // The new key shares the parent's store, so both go on using the same connection even after
    // ResetStoreForTesting.
    std::shared_ptr<Store> store = parent.store_;
    if (Ok(status)) {
        std::lock_guard lock(store->mutex());
        status = detail::CheckAlive(*store, parent.id_);
        if (Ok(status)) status = detail::Resolve(*store, parent.id_, pieces, &id);
    }
    // Checked after the lookup, so a missing key under a read-only root gives kFileNotFound, not
    // kAccessDenied.
    if (Ok(status) && Allows(access, Access::kWrite) && IsReadOnly(parent.root_))
        status = Status::kAccessDenied;
    if (!Ok(status)) {
        out->Close();
        return status;
    }
    Key key;
    key.store_ = std::move(store);
    key.id_ = id;
    key.root_ = parent.root_;
    key.access_ = access;
    *out = std::move(key);
    return Status::kSuccess;
}

// Walks down the path inside one write transaction, adding what is missing. If any step fails the
// rollback also removes the intermediate keys made so far.
Status CreateKey(const Key& parent, std::string_view subkey, Access access, Key* out,
                 Disposition* disposition, std::string_view key_class) {
    if (out == nullptr) return Status::kInvalidParameter;
    if (Status usable = parent.Check(); !Ok(usable)) {
        out->Close();
        return usable;
    }
    std::vector<std::string_view> pieces;
    Status status = detail::SplitKeyPath(subkey, &pieces);
    if (Ok(status) && IsReadOnly(parent.root_)) status = Status::kAccessDenied;
    std::shared_ptr<Store> store = parent.store_;
    // With an empty path the loop below doesn't run, and the parent itself is reopened and
    // reported as existing.
    std::int64_t id = parent.id_;
    bool created = false;
    if (Ok(status)) {
        std::lock_guard lock(store->mutex());
        if (!store->BeginWrite()) {
            status = Status::kIoFailed;
        } else {
            status = detail::CheckAlive(*store, parent.id_);
            for (std::size_t i = 0; Ok(status) && i < pieces.size(); ++i) {
                std::int64_t child = 0;
                status = detail::FindChild(*store, id, pieces[i], &child);
                if (status == Status::kFileNotFound) {
                    // For "A\B\C" where only A exists, B and C are added, but the class text goes
                    // to C alone. A new intermediate key has no children, so the last piece is
                    // then new as well and created ends up true.
                    bool last = i + 1 == pieces.size();
                    status = detail::AddChild(*store, id, pieces[i],
                                              last ? key_class : std::string_view(), &child);
                    created = last;
                }
                id = child;
            }
            if (Ok(status)) {
                if (!store->Commit()) status = Status::kIoFailed;
            } else {
                store->Rollback();
            }
        }
    }
    // A failed commit arrives here too, so no key is handed out for rows that were not stored.
    if (!Ok(status)) {
        out->Close();
        return status;
    }
    if (disposition != nullptr)
        *disposition = created ? Disposition::kCreatedNewKey : Disposition::kOpenedExistingKey;
    Key key;
    key.store_ = std::move(store);
    key.id_ = id;
    key.root_ = parent.root_;
    key.access_ = access;
    *out = std::move(key);
    return Status::kSuccess;
}

// The lookup, the checks and the deletion share one transaction under the store's mutex. A missing
// key is reported before a read-only root, the reverse of DeleteTree.
Status DeleteKey(const Key& parent, std::string_view subkey) {
    if (Status usable = parent.Check(); !Ok(usable)) return usable;
    std::vector<std::string_view> pieces;
    Status status = detail::SplitKeyPath(subkey, &pieces);
    if (!Ok(status)) return status;
    Store& store = *parent.store_;
    std::lock_guard lock(store.mutex());
    if (!store.BeginWrite()) return Status::kIoFailed;
    std::int64_t id = 0;
    status = detail::CheckAlive(store, parent.id_);
    if (Ok(status)) status = detail::Resolve(store, parent.id_, pieces, &id);
    if (Ok(status) && (IsReadOnly(parent.root_) || store.IsRootId(id)))
        status = Status::kAccessDenied;
    if (Ok(status)) {
        // One row is enough to refuse. SQLITE_DONE means no subkeys, and any other result is an
        // error that must not pass for an empty key.
        Statement children = store.Prepare("SELECT 1 FROM keys WHERE parent = ? LIMIT 1");
        int rc = children.Bind(1, id).Step();
        if (rc == SQLITE_ROW)
            status = Status::kAccessDenied;
        else if (rc != SQLITE_DONE)
            status = Status::kIoFailed;
    }
    if (Ok(status)) status = detail::DeleteIds(store, {id}, /*keep_key=*/false);
    if (!Ok(status)) {
        store.Rollback();
        return status;
    }
    return store.Commit() ? Status::kSuccess : Status::kIoFailed;
}

// All or nothing: a protected key anywhere below the top, or a failed step, rolls back the whole
// deletion.
Status DeleteTree(const Key& parent, std::string_view subkey) {
    if (Status usable = parent.Check(); !Ok(usable)) return usable;
    std::vector<std::string_view> pieces;
    Status status = detail::SplitKeyPath(subkey, &pieces);
    if (!Ok(status)) return status;
    if (IsReadOnly(parent.root_)) return Status::kAccessDenied;
    Store& store = *parent.store_;
    std::lock_guard lock(store.mutex());
    if (!store.BeginWrite()) return Status::kIoFailed;
    std::int64_t id = 0;
    status = detail::CheckAlive(store, parent.id_);
    if (Ok(status)) status = detail::Resolve(store, parent.id_, pieces, &id);
    // An empty path means emptying the parent, which is allowed even for a root, since the root
    // key itself stays.
    bool keep_top = pieces.empty();
    if (Ok(status) && !keep_top && store.IsRootId(id)) status = Status::kAccessDenied;
    // The steps below rely on CollectTree putting the top key first: index 0 is left out of the
    // root check and later erased from the list when the top is kept.
    std::vector<std::int64_t> ids;
    if (Ok(status)) status = detail::CollectTree(store, id, &ids);
    if (Ok(status)) {
        // Never take the key that HKEY_CLASSES_ROOT stands for with the tree.
        for (std::size_t i = keep_top ? 1 : 0; i < ids.size(); ++i)
            if (store.IsRootId(ids[i])) status = Status::kAccessDenied;
    }
    if (Ok(status)) {
        // With ids 7, 8 and 9 and the top kept, 7 is handled alone with keep_key set, then 8 and 9
        // are deleted. A parent without subkeys leaves the list empty, and the second call is
        // skipped.
        if (keep_top) {
            status = detail::DeleteIds(store, {id}, /*keep_key=*/true);
            ids.erase(ids.begin());
        }
        if (Ok(status) && !ids.empty()) status = detail::DeleteIds(store, ids, false);
    }
    if (!Ok(status)) {
        store.Rollback();
        return status;
    }
    return store.Commit() ? Status::kSuccess : Status::kIoFailed;
}

}  // namespace crest::registry
