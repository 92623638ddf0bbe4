/*
 * Keeps a tree of named objects, each with a class and typed properties, in the iis_nodes and
 * iis_props tables. A MetaObject is a handle on one node: id 0 is the machine at the root, a
 * positive id a stored node, and a negative id an object from Create that is not stored yet. Put
 * and AppCreate collect values in staged_, which Get looks through before the store, and SetInfo
 * writes them together with a new node in one transaction. Delete, Start and Stop write at once,
 * without SetInfo. Paths are cut up by SplitPath, and names, classes and properties are compared
 * through Fold.
 */
#include "platform/iis/metabase.h"

#include <atomic>
#include <charconv>
#include <cstring>

#include "database.h"

namespace crest::iis {
namespace {

using detail::Db;
using detail::Fold;

std::atomic<int> g_setinfo_budget{-1};  // SetInfo calls left to pass; -1: no limit

// False when a test has used up the SetInfo calls it let pass.
bool SetInfoAllowed() {
    int budget = g_setinfo_budget.load();
    while (budget >= 0) {
        if (budget == 0) return false;
        // A failed exchange loads the current count into `budget`, so the loop tests it again and
        // two threads cannot use the same pass. With a count of 2, two calls pass and the third is
        // refused.
        if (g_setinfo_budget.compare_exchange_weak(budget, budget - 1)) return true;
    }
    return true;
}

// These numbers are stored in iis_props.type, and TypeOf gets them from the variant's index. They
// must therefore keep the order of PropertyValue's alternatives, and renumbering them would make
// stored rows decode as another type.
enum TypeCode : std::int64_t { kBool = 0, kInt = 1, kText = 2, kList = 3, kMime = 4 };

struct KnownProperty {
    const char* name;
    TypeCode type;
};

// The types of the properties that the set-up tools write and read.
constexpr KnownProperty kSchema[] = {
    {"AccessRead", kBool},
    {"AccessWrite", kBool},
    {"AccessScript", kBool},
    {"AccessExecute", kBool},
    {"AccessSource", kBool},
    {"EnableDirBrowsing", kBool},
    {"AspEnableParentPaths", kBool},
    {"AllowAnonymous", kBool},
    {"AnonymousPasswordSync", kBool},
    {"ServerAutoStart", kBool},
    {"LogFileLocaltimeRollover", kBool},
    {"Enable32BitAppOnWin64", kBool},
    {"ServerSize", kInt},
    {"ServerState", kInt},
    {"LogType", kInt},
    {"IdleTimeout", kInt},
    {"PeriodicRestartTime", kInt},
    {"AppIsolated", kInt},
    {"ServerBindings", kList},
    {"SecureBindings", kList},
    {"PeriodicRestartSchedule", kList},
    {"MimeMap", kMime},
    {"Path", kText},
    {"ServerComment", kText},
    {"LogFileDirectory", kText},
    {"AppFriendlyName", kText},
    {"AppPoolId", kText},
    {"AppRoot", kText},
    {"DefaultDoc", kText},
    {"managedRuntimeVersion", kText},
};

// The classes that SetServerState, and so Start and Stop, accept.
constexpr const char* kServerClasses[] = {"IIsWebServer", "IIsFtpServer"};
// The classes that AppCreate accepts.
constexpr const char* kWebDirClasses[] = {"IIsWebVirtualDir", "IIsWebDirectory"};

// Gives nullopt for a property that is not in the table; Put then keeps the value in the type it
// came with.
std::optional<TypeCode> SchemaType(std::string_view property) {
    for (const KnownProperty& p : kSchema)
        if (Fold(p.name) == Fold(property)) return p.type;
    return std::nullopt;
}

bool IsOneOf(std::string_view class_name, const char* const (&classes)[2]) {
    for (const char* c : classes)
        if (Fold(c) == Fold(class_name)) return true;
    return false;
}

TypeCode TypeOf(const PropertyValue& v) { return static_cast<TypeCode>(v.index()); }

// The whole text must be one number in the 32-bit range: "-1" gives -1, while "", "12x", " 5",
// "+5" and "3000000000" give nullopt.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The value in the property's type, as the directory service converts it.
std::optional<PropertyValue> Convert(PropertyValue value, TypeCode want) {
    // A value already of the wanted type passes unchanged, so the cases below deal with real
    // conversions only.
    if (TypeOf(value) == want) return value;
    const std::string* text = std::get_if<std::string>(&value);
    switch (want) {
        case kBool:
            if (const auto* n = std::get_if<std::int32_t>(&value)) return PropertyValue(*n != 0);
            if (text != nullptr) {
                // Text is stricter than numbers here: the integer 2 becomes true, but the text "2"
                // is refused.
                if (Fold(*text) == "TRUE" || *text == "1") return PropertyValue(true);
                if (Fold(*text) == "FALSE" || *text == "0") return PropertyValue(false);
            }
            return std::nullopt;
        case kInt:
            if (const auto* b = std::get_if<bool>(&value)) return PropertyValue(std::int32_t{*b});
            if (text != nullptr) {
                if (auto n = ParseInt(*text)) return PropertyValue(*n);
            }
            return std::nullopt;
        case kText:
            if (const auto* n = std::get_if<std::int32_t>(&value))
                return PropertyValue(std::to_string(*n));
            if (const auto* b = std::get_if<bool>(&value))
                return PropertyValue(std::string(*b ? "True" : "False"));
            return std::nullopt;
        case kList:
            // A single text becomes a list of one, so a command that can pass only text is still
            // able to set a list property such as ServerBindings.
            if (text != nullptr) return PropertyValue(TextList{*text});
            return std::nullopt;
        // No other type turns into a MIME map; a caller has to pass a MimeMap.
        case kMime:
            return std::nullopt;
    }
    return std::nullopt;
}

// Writes the length as four bytes, lowest first, then the bytes themselves: "ab" becomes 02 00 00
// 00 61 62. With no separator between pieces, an item may hold any character.
void AppendPiece(std::string* out, std::string_view piece) {
    const auto size = static_cast<std::uint32_t>(piece.size());
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
    out->append(piece);
}

// Length-prefixed pieces; nullopt for bytes that are not such a sequence.
std::optional<std::vector<std::string>> Pieces(std::string_view bytes) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Both checks compare with the bytes that remain instead of adding to `at`, so a huge
        // stored length cannot wrap round and pass.
        if (bytes.size() - at < 4) return std::nullopt;
        std::uint32_t size = 0;
        // The cast to unsigned char matters for length bytes of 0x80 and above, which a signed
        // char would extend with one bits into the higher bytes.
        for (int i = 0; i < 4; ++i)
            size |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]))
                    << (8 * i);
        at += 4;
        if (bytes.size() - at < size) return std::nullopt;
        pieces.emplace_back(bytes.substr(at, size));
        at += size;
    }
    return pieces;
}

// The counterpart of Decode; a change to one needs the same change in the other. The bytes do not
// tell their type, which StoreProperty puts in a column of its own. An empty list gives no bytes
// at all and decodes to an empty list again.
std::string Encode(const PropertyValue& value) {
    std::string out;
    switch (TypeOf(value)) {
        case kBool:
            return std::get<bool>(value) ? "1" : "0";
        case kInt:
            return std::to_string(std::get<std::int32_t>(value));
        case kText:
            return std::get<std::string>(value);
        case kList:
            for (const std::string& item : std::get<TextList>(value)) AppendPiece(&out, item);
            return out;
        case kMime:
            // Each entry takes two pieces, extension then type, which is why Decode refuses an odd
            // number of them.
            for (const MimeEntry& e : std::get<MimeMap>(value)) {
                AppendPiece(&out, e.extension);
                AppendPiece(&out, e.type);
            }
            return out;
    }
    return out;
}

std::optional<PropertyValue> Decode(std::int64_t type, const std::string& bytes) {
    switch (type) {
        case kBool:
            return PropertyValue(bytes == "1");
        case kInt:
            if (auto n = ParseInt(bytes)) return PropertyValue(*n);
            return std::nullopt;
        case kText:
            return PropertyValue(bytes);
        case kList:
            if (auto pieces = Pieces(bytes)) return PropertyValue(TextList(*pieces));
            return std::nullopt;
        case kMime: {
            auto pieces = Pieces(bytes);
            if (!pieces || pieces->size() % 2 != 0) return std::nullopt;
            MimeMap map;
            for (std::size_t i = 0; i < pieces->size(); i += 2)
                map.push_back({(*pieces)[i], (*pieces)[i + 1]});
            return PropertyValue(std::move(map));
        }
        // A type number outside TypeCode gives nullopt, and Get then reports the property as
        // absent.
        default:
            return std::nullopt;
    }
}

// The pieces below the machine of "IIS://localhost/W3SVC/1" or "W3SVC/1";
// nullopt for another machine or a piece holding '\'.
std::optional<std::vector<std::string>> SplitPath(std::string_view path) {
    constexpr std::string_view kScheme = "IIS://";
    if (path.size() >= kScheme.size() && Fold(path.substr(0, kScheme.size())) == "IIS://") {
        path.remove_prefix(kScheme.size());
        const std::size_t slash = path.find('/');
        if (Fold(path.substr(0, slash)) != "LOCALHOST") return std::nullopt;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // After the last piece `start` is one past the size, which ends the loop. An empty path makes
    // one round and gives no pieces.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view piece = path.substr(start, end - start);
        // Empty pieces are dropped, so "W3SVC//1/" names the same object as "W3SVC/1".
        if (!piece.empty()) {
            if (piece.find('\\') != std::string_view::npos) return std::nullopt;
            pieces.emplace_back(piece);
        }
        start = end + 1;
    }
    return pieces;
}

struct NodeRow {
    std::int64_t id = 0;
    std::string name;
    std::string class_name;
};

// Finds a child by its folded name and returns the name as stored, not as asked for. An empty
// result means "no such child" only if *ok is true; otherwise the query failed.
std::optional<NodeRow> Child(Db& db, std::int64_t parent, std::string_view name, bool* ok) {
    auto q = db.Prepare("SELECT id, name, class FROM iis_nodes WHERE parent = ?1 AND fold = ?2");
    q.Bind(1, parent).Bind(2, Fold(name));
    std::optional<NodeRow> row;
    if (q.Next()) row = NodeRow{q.Int(0), q.Text(1), q.Text(2)};
    *ok = q.ok();
    return row;
}

bool NodeExists(Db& db, std::int64_t id) {
    // The machine has no row of its own; it exists only as the parent number 0 of the top nodes.
    if (id == 0) return true;
    auto q = db.Prepare("SELECT 1 FROM iis_nodes WHERE id = ?1");
    q.Bind(1, id);
    return q.Next();
}

bool StoreProperty(Db& db, std::int64_t node, const std::string& name, const PropertyValue& value) {
    // A new property gets the node's highest seq plus one. Writing an existing one replaces type
    // and value but keeps its seq and the spelling of its name: after three properties with seq 1
    // to 3, setting the second again leaves it at 2.
    auto s = db.Prepare(
        "INSERT INTO iis_props(node, name, fold, type, value, seq) VALUES(?1, ?2, ?3, ?4, ?5,"
        " (SELECT COALESCE(MAX(seq), 0) + 1 FROM iis_props WHERE node = ?1))"
        " ON CONFLICT(node, fold) DO UPDATE SET type = excluded.type, value = excluded.value");
    s.Bind(1, node).Bind(2, name).Bind(3, Fold(name)).Bind(4, TypeOf(value));
    s.BindBlob(5, Encode(value));
    return s.Run();
}

bool DeleteSubtree(Db& db, std::int64_t id) {
    // Starts from the node itself and adds the children of what it has found until no more turn
    // up, so `sub` holds the node and all its descendants.
    constexpr const char* kTree =
        "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
        " SELECT n.id FROM iis_nodes n JOIN sub ON n.parent = sub.id) ";
    auto props = db.Prepare(
        (std::string(kTree) + "DELETE FROM iis_props WHERE node IN (SELECT id FROM sub)").c_str());
    auto nodes = db.Prepare(
        (std::string(kTree) + "DELETE FROM iis_nodes WHERE id IN (SELECT id FROM sub)").c_str());
    // Properties go first, because the tree is walked through iis_nodes: with the nodes gone,
    // `sub` would hold just the top id and the properties of deeper nodes would stay behind.
    return props.Bind(1, id).Run() && nodes.Bind(1, id).Run();
}

}  // namespace

// Any negative number lifts the limit; 0 makes the very next SetInfo that asks for a pass fail.
void FailSetInfoAfterForTesting(int passing) { g_setinfo_budget = passing < 0 ? -1 : passing; }

// Both slashes are refused because SplitPath cuts at one and rejects the other, so a node with
// such a name could not be opened by path.
bool IsMetaName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos;
}

MetaObject MetaObject::Machine() {
    MetaObject machine;
    machine.id_ = 0;
    return machine;
}

// Walks down from the machine one piece at a time inside one read transaction, so the whole path
// is seen in one state of the store. An empty path gives the machine.
std::optional<MetaObject> MetaObject::Open(std::string_view path) {
    const auto pieces = SplitPath(path);
    if (!pieces) return std::nullopt;
    std::optional<MetaObject> found;
    detail::Read([&](Db& db) {
        MetaObject object = Machine();
        for (const std::string& piece : *pieces) {
            bool ok = false;
            const auto row = Child(db, object.id_, piece, &ok);
            if (!ok) return false;
            // A missing piece is no failure of the read; `found` simply stays empty.
            if (!row) return true;
            // Must come before name_ is changed, since path() is built from it. For "W3SVC/1" the
            // second round stores "W3SVC" as the parent path and then takes the name "1".
            object.parent_path_ = object.path();
            object.parent_ = object.id_;
            object.id_ = row->id;
            object.name_ = row->name;
            object.class_ = row->class_name;
        }
        found = std::move(object);
        return true;
    });
    return found;
}

std::string MetaObject::path() const {
    return parent_path_.empty() ? name_ : parent_path_ + "/" + name_;
}

std::optional<PropertyValue> MetaObject::Get(std::string_view property) const {
    // Put adds a new entry even for a property already staged, so the search runs from the newest
    // back and the last value put is the one seen.
    for (auto it = staged_.rbegin(); it != staged_.rend(); ++it)
        if (Fold(it->first) == Fold(property)) return it->second;
    // The machine and an object not yet stored have no property rows to read.
    if (id_ <= 0) return std::nullopt;
    std::optional<PropertyValue> value;
    detail::Read([&](Db& db) {
        auto q = db.Prepare("SELECT type, value FROM iis_props WHERE node = ?1 AND fold = ?2");
        q.Bind(1, id_).Bind(2, Fold(property));
        if (q.Next()) value = Decode(q.Int(0), q.Blob(1));
        return q.ok();
    });
    return value;
}

// Gives an empty string both for an absent property and for one of another type; use Get where the
// difference matters.
std::string MetaObject::GetText(std::string_view property) const {
    const auto value = Get(property);
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text != nullptr ? *text : std::string();
}

// A value of the wrong type is reported here, while trouble with the store shows up in SetInfo.
// After a failure nothing is staged, and earlier staged values stay.
MetaStatus MetaObject::Put(std::string_view property, PropertyValue value) {
    if (property.empty()) return MetaStatus::kInvalidName;
    if (const auto type = SchemaType(property)) {
        auto converted = Convert(std::move(value), *type);
        if (!converted) return MetaStatus::kTypeMismatch;
        value = std::move(*converted);
    }
    staged_.emplace_back(std::string(property), std::move(value));
    return MetaStatus::kOk;
}

MetaStatus MetaObject::SetInfo() {
    MetaStatus status = MetaStatus::kStoreFailed;
    if (id_ == 0) return MetaStatus::kWrongClass;  // the machine has no properties
    if (!SetInfoAllowed()) return MetaStatus::kStoreFailed;
    // The work changes this copy, and id_ follows after the commit. If the write fails, a new
    // object is still new, keeps its staged values and can be tried again.
    std::int64_t id = id_;
    const bool ok = detail::Write([&](Db& db) {
        if (id < 0) {
            if (!NodeExists(db, parent_)) {
                status = MetaStatus::kNotFound;
                return false;
            }
            bool read = false;
            // Create has made the same check, but another process may have added the name since;
            // here the write lock is held, so the answer holds until the insert.
            if (Child(db, parent_, name_, &read)) {
                status = MetaStatus::kExists;
                return false;
            }
            if (!read) return false;
            auto insert = db.Prepare(
                "INSERT INTO iis_nodes(parent, name, fold, class) VALUES(?1, ?2, ?3, ?4)");
            if (!insert.Bind(1, parent_).Bind(2, name_).Bind(3, Fold(name_)).Bind(4, class_).Run())
                return false;
            id = db.LastInsertId();
        } else if (!NodeExists(db, id)) {
            status = MetaStatus::kNotFound;
            return false;
        }
        // Written in the order they were put, so the last value for a property wins, just as in
        // Get.
        for (const auto& [name, value] : staged_)
            if (!StoreProperty(db, id, name, value)) return false;
        status = MetaStatus::kOk;
        return true;
    });
    // A status of kOk with a false result means that the work went through but the commit did not.
    if (!ok) return status == MetaStatus::kOk ? MetaStatus::kStoreFailed : status;
    id_ = id;
    staged_.clear();
    return MetaStatus::kOk;
}

// Checks the name and prepares the child in memory; the node is first stored by the child's
// SetInfo. `status` may be null.
std::optional<MetaObject> MetaObject::Create(std::string_view class_name, std::string_view name,
                                             MetaStatus* status) const {
    MetaStatus result = MetaStatus::kOk;
    if (!IsMetaName(name) || class_name.empty()) {
        result = MetaStatus::kInvalidName;
    } else if (id_ < 0) {
        result = MetaStatus::kNotFound;
    } else {
        bool exists = false;
        const bool ok = detail::Read([&](Db& db) {
            bool read = false;
            exists = Child(db, id_, name, &read).has_value();
            return read;
        });
        if (!ok) result = MetaStatus::kStoreFailed;
        if (exists) result = MetaStatus::kExists;
    }
    if (status != nullptr) *status = result;
    if (result != MetaStatus::kOk) return std::nullopt;
    MetaObject child;
    child.parent_ = id_;
    child.parent_path_ = path();
    child.name_ = std::string(name);
    child.class_ = std::string(class_name);
    return child;
}

std::optional<MetaObject> MetaObject::GetObject(std::string_view class_name,
                                                std::string_view name) const {
    if (id_ < 0 || !IsMetaName(name)) return std::nullopt;
    std::optional<MetaObject> child;
    detail::Read([&](Db& db) {
        bool ok = false;
        const auto row = Child(db, id_, name, &ok);
        // A child with the right name but another class is treated as not there.
        if (row && Fold(row->class_name) == Fold(class_name)) {
            MetaObject object;
            object.id_ = row->id;
            object.parent_ = id_;
            object.parent_path_ = path();
            object.name_ = row->name;
            object.class_ = row->class_name;
            child = std::move(object);
        }
        return ok;
    });
    return child;
}

// Removes the child together with everything below it.
MetaStatus MetaObject::Delete(std::string_view class_name, std::string_view name) {
    if (!IsMetaName(name)) return MetaStatus::kInvalidName;
    if (id_ < 0) return MetaStatus::kNotFound;
    MetaStatus status = MetaStatus::kStoreFailed;
    const bool ok = detail::Write([&](Db& db) {
        bool read = false;
        const auto row = Child(db, id_, name, &read);
        if (!read) return false;
        if (!row) {
            status = MetaStatus::kNotFound;
            // Returns true although nothing was deleted: a false here would make the last line
            // report kStoreFailed in place of this status.
            return true;
        }
        if (Fold(row->class_name) != Fold(class_name)) {
            status = MetaStatus::kWrongClass;
            return true;
        }
        if (!DeleteSubtree(db, row->id)) return false;
        status = MetaStatus::kOk;
        return true;
    });
    return ok ? status : MetaStatus::kStoreFailed;
}

bool MetaObject::ListChildren(std::vector<MetaObject>* children) const {
    children->clear();
    // An object not yet stored cannot have children, so an empty list is the correct answer and
    // not an error.
    if (id_ < 0) return true;
    const std::string own_path = path();
    return detail::Read([&](Db& db) {
        // Ids grow with each insert, so the children come in the order they were created.
        auto q = db.Prepare("SELECT id, name, class FROM iis_nodes WHERE parent = ?1 ORDER BY id");
        q.Bind(1, id_);
        while (q.Next()) {
            MetaObject child;
            child.id_ = q.Int(0);
            child.parent_ = id_;
            child.parent_path_ = own_path;
            child.name_ = q.Text(1);
            child.class_ = q.Text(2);
            children->push_back(std::move(child));
        }
        return q.ok();
    });
}

// For callers that do not need to tell an empty node from a failed read; ListChildren returns that
// difference.
std::vector<MetaObject> MetaObject::Children() const {
    std::vector<MetaObject> children;
    ListChildren(&children);
    return children;
}

MetaStatus MetaObject::SetServerState(std::int32_t state) {
    if (!IsOneOf(class_, kServerClasses)) return MetaStatus::kWrongClass;
    if (id_ < 0) return MetaStatus::kNotFound;
    // Drops an older staged state, which would otherwise hide the new one from Get and overwrite
    // it at the next SetInfo. Other staged values stay staged.
    std::erase_if(staged_, [](const auto& p) { return Fold(p.first) == "SERVERSTATE"; });
    MetaStatus status = MetaStatus::kStoreFailed;
    detail::Write([&](Db& db) {
        if (!NodeExists(db, id_)) {
            status = MetaStatus::kNotFound;
            return false;
        }
        if (!StoreProperty(db, id_, "ServerState", PropertyValue(state))) return false;
        status = MetaStatus::kOk;
        return true;
    });
    return status;
}

MetaStatus MetaObject::Start() { return SetServerState(kServerStarted); }

MetaStatus MetaObject::Stop() { return SetServerState(kServerStopped); }

// Stages the two properties, so the caller must call SetInfo to store them. For the object
// "W3SVC/1/ROOT" AppRoot becomes "/LM/W3SVC/1/ROOT"; AppIsolated is 0 in process and 2 otherwise.
MetaStatus MetaObject::AppCreate(bool in_process) {
    if (!IsOneOf(class_, kWebDirClasses)) return MetaStatus::kWrongClass;
    Put("AppIsolated", PropertyValue(std::int32_t{in_process ? 0 : 2}));
    Put("AppRoot", PropertyValue("/LM/" + path()));
    return MetaStatus::kOk;
}

// Leaves an object that is already there untouched and answers kOk if its class matches, else
// kWrongClass. Otherwise it creates the last piece only; the parent must exist, or the result is
// kNotFound.
MetaStatus EnsureMetaObject(std::string_view path, std::string_view class_name) {
    const auto pieces = SplitPath(path);
    if (!pieces || pieces->empty()) return MetaStatus::kInvalidName;
    if (auto existing = MetaObject::Open(path)) {
        return Fold(existing->class_name()) == Fold(class_name) ? MetaStatus::kOk
                                                                : MetaStatus::kWrongClass;
    }
    std::string parent_path;
    // For "W3SVC/1/ROOT" this gives "W3SVC/1/", whose final slash SplitPath ignores. A path of one
    // piece gives an empty parent path, and so the machine.
    for (std::size_t i = 0; i + 1 < pieces->size(); ++i) parent_path += (*pieces)[i] + "/";
    const auto parent = MetaObject::Open(parent_path);
    if (!parent) return MetaStatus::kNotFound;
    MetaStatus status = MetaStatus::kNotFound;
    auto child = parent->Create(class_name, pieces->back(), &status);
    if (!child) return status;
    return child->SetInfo();
}

}  // namespace crest::iis
