#pragma once
// The IIS metabase of the server set-up stand-in: a tree of objects kept in
// the registry store's database and shared by every process of the user.
// Nothing serves these sites; the store is what the set-up tools configure.
//
// An object is addressed by its path below the machine,
// "IIS://localhost/W3SVC/5/Root/CrFtp" (or "W3SVC/5/Root/CrFtp"); the pieces
// compare without regard to (ASCII) letter case, so "IIS://LOCALHOST/W3SVC"
// and "IIS://localhost/w3svc" are one object. Each object has a class
// ("IIsWebServer", ...) and typed properties. Writes are staged in the object
// and stored together, in one transaction, by SetInfo; a new child exists only
// once its own SetInfo has run.
//
// Known properties have a type, and a value of another type is converted as
// the directory service converts it ("True"/"False" and "1"/"0" to a Boolean,
// a decimal text to an integer, one text to a list of one); a value that
// cannot be converted is refused. Other properties keep the type they are
// given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace crest::iis {

struct MimeEntry {
    std::string extension;  // ".rm"
    std::string type;       // "application/vnd.rn-realmedia"
    bool operator==(const MimeEntry&) const = default;
};

using TextList = std::vector<std::string>;
using MimeMap = std::vector<MimeEntry>;
using PropertyValue = std::variant<bool, std::int32_t, std::string, TextList, MimeMap>;

enum class MetaStatus {
    kOk,
    kNotFound,      // no such object (or it was deleted meanwhile)
    kExists,        // a child of that name exists
    kInvalidName,   // an empty name, or one that holds '/' or '\'
    kWrongClass,    // the object is not of the class asked for
    kTypeMismatch,  // a value that the property's type cannot take
    kStoreFailed,   // the store could not be read or written
};

// ServerState values.
inline constexpr std::int32_t kServerStarting = 1;
inline constexpr std::int32_t kServerStarted = 2;
inline constexpr std::int32_t kServerStopped = 4;

class MetaObject {
  public:
    // Opens an object by path; nullopt when it does not exist. The path of
    // the machine itself ("IIS://localhost") opens Machine().
    static std::optional<MetaObject> Open(std::string_view path);
    // The machine, whose children are the services.
    static MetaObject Machine();

    const std::string& name() const { return name_; }
    const std::string& class_name() const { return class_; }
    // "W3SVC/5/Root", in the case of each piece's creation.
    std::string path() const;
    bool stored() const { return id_ >= 0; }

    // The staged value, else the stored one; nullopt when neither exists.
    std::optional<PropertyValue> Get(std::string_view property) const;
    // A stored or staged text ("" when missing or not a text).
    std::string GetText(std::string_view property) const;
    // Stages a value (converted to the property's type).
    MetaStatus Put(std::string_view property, PropertyValue value);
    // Stores the staged values, and a new object itself, in one transaction.
    MetaStatus SetInfo();

    // A new child, staged; kExists when a child of that name exists already.
    std::optional<MetaObject> Create(std::string_view class_name, std::string_view name,
                                     MetaStatus* status = nullptr) const;
    // The stored child of that class and name.
    std::optional<MetaObject> GetObject(std::string_view class_name, std::string_view name) const;
    // Deletes the stored child of that class and name with everything below it.
    MetaStatus Delete(std::string_view class_name, std::string_view name);
    // The stored children, in the order they were made.
    std::vector<MetaObject> Children() const;
    // False when the children could not be read.
    bool ListChildren(std::vector<MetaObject>* children) const;

    // The service operations of a site (an "IIsWebServer" or "IIsFtpServer"):
    // "ServerState" becomes started or stopped at once.
    MetaStatus Start();
    MetaStatus Stop();
    // Makes the directory an application (staged): in-process, or pooled.
    MetaStatus AppCreate(bool in_process);

  private:
    MetaObject() = default;
    MetaStatus SetServerState(std::int32_t state);

    std::int64_t id_ = -1;     // -1: not stored yet; 0: the machine
    std::int64_t parent_ = 0;  // the parent's id (0: the machine)
    std::string parent_path_;
    std::string name_;
    std::string class_;
    std::vector<std::pair<std::string, PropertyValue>> staged_;
};

// Makes the object at `path` with `class_name` when it is missing (its
// parent must exist); the stand-in's set-up script and tests prepare the
// service containers with it.
MetaStatus EnsureMetaObject(std::string_view path, std::string_view class_name);

// Tests: after `passing` more SetInfo calls have succeeded, every further one
// fails with kStoreFailed (as a full or broken store would); a negative value
// turns this off.
void FailSetInfoAfterForTesting(int passing);

// True for a name that can be one piece of a path: not empty, no '/' or '\'.
bool IsMetaName(std::string_view name);

}  // namespace crest::iis
