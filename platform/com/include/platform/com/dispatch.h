#pragma once
// Dispatch objects: methods and properties called by DISPID or by name with
// variant arguments, and events raised to the sinks that a client connected
// (the connection points). Arguments are given in declaration order.
//
// A component class derives from DispatchObject and declares its members in
// its constructor:
//
//   AddMethod(0x60030000, "ZipAndBase64", {{"sStr"}},
//             [this](Args& a, Variant* r) { *r = Variant::String(Zip(a[0].ToString())); return
//             HResult::kOk; });
//
// Errors never escape a call: a handler that throws is reported as
// kException with the exception's text.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/com/variant.h"

namespace crest::com {

using DispId = std::int32_t;
using Args = std::vector<Variant>;

enum class InvokeKind { kMethod, kPropertyGet, kPropertyPut };

// Receives the events of the objects it is connected to, on the thread that
// raises them. `args` may hold by-reference values the sink can set.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void OnEvent(DispId id, const std::string& name, Args& args) = 0;
};

struct ParamInfo {
    ParamInfo(std::string param_name) : name(std::move(param_name)) {}  // NOLINT: required
    ParamInfo(std::string param_name, Variant default_arg)
        : name(std::move(param_name)), default_value(std::move(default_arg)) {}
    // A typed parameter: a by-value argument is converted to `param_type`
    // (kTypeMismatch when it cannot be), a by-reference one must be of that
    // very kind. kEmpty takes any value as it comes.
    ParamInfo(std::string param_name, VarType param_type)
        : name(std::move(param_name)), type(param_type) {}
    std::string name;
    std::optional<Variant> default_value;  // set: the argument is optional
    VarType type = VarType::kEmpty;
};

struct MemberInfo {
    DispId id = 0;
    std::string name;
    InvokeKind kind = InvokeKind::kMethod;
    std::vector<ParamInfo> params;
    // What a type library says of it: its documentation string and the type
    // of its [out, retval] result (kEmpty: none).
    std::string doc;
    VarType result = VarType::kEmpty;
};

// Identities of the class as data: what a type library would say of it.
struct TypeIdentity {
    std::string class_name;
    std::string clsid;
    std::string interface_iid;
    std::string events_iid;
};

class DispatchObject : public std::enable_shared_from_this<DispatchObject> {
  public:
    using Handler = std::function<HResult(Args& args, Variant* result)>;

    DispatchObject() : owner_thread_(std::this_thread::get_id()) {}
    virtual ~DispatchObject() = default;
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    // The DISPID of a member name (case-insensitive); kUnknownName when none.
    HResult GetIdOfName(const std::string& name, DispId* id) const;

    // Calls a member. Missing trailing or kMissing arguments take their
    // defaults; kParamNotOptional when a required one is absent,
    // kBadParamCount when too many are given, kMemberNotFound for an unknown
    // DISPID. `error` (may be null) receives the failure's text.
    HResult Invoke(DispId id, InvokeKind kind, Args& args, Variant* result, Error* error = nullptr);
    // The same by name.
    HResult InvokeByName(const std::string& name, InvokeKind kind, Args& args, Variant* result,
                         Error* error = nullptr);

    // Connects a sink; returns its cookie (never 0).
    std::uint32_t Advise(std::shared_ptr<EventSink> sink);
    // kNoConnection for an unknown cookie.
    HResult Unadvise(std::uint32_t cookie);

    std::vector<MemberInfo> Members() const;
    const TypeIdentity& identity() const { return identity_; }
    // The thread that created the object (its apartment).
    std::thread::id owner_thread() const { return owner_thread_; }
    // An apartment-threaded object refuses calls from any other thread with
    // kWrongThread.
    bool apartment_threaded() const { return apartment_; }

  protected:
    void SetIdentity(TypeIdentity identity) { identity_ = std::move(identity); }
    void AddMethod(DispId id, std::string name, std::vector<ParamInfo> params, Handler handler);
    // A method with everything a type library says of it.
    void AddMethod(MemberInfo info, Handler handler);
    void SetApartmentThreaded(bool on) { apartment_ = on; }
    void AddPropertyGet(DispId id, std::string name, Handler handler);
    void AddPropertyPut(DispId id, std::string name, Handler handler);

    // Raises an event to every connected sink, in the order they connected.
    // The Args& form lets the caller read back what sinks set through by-reference values.
    void FireEvent(DispId id, const std::string& name, Args&& args);
    void FireEvent(DispId id, const std::string& name, Args& args);

  private:
    struct Member {
        MemberInfo info;
        Handler handler;
    };
    static std::uint64_t Key(DispId id, InvokeKind kind) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 2) |
               static_cast<std::uint64_t>(kind);
    }
    void Add(MemberInfo info, Handler handler);

    std::map<std::uint64_t, Member> members_;
    TypeIdentity identity_;
    std::thread::id owner_thread_;
    bool apartment_ = false;

    mutable std::mutex sinks_mutex_;  // guards sinks_, next_cookie_
    std::vector<std::pair<std::uint32_t, std::shared_ptr<EventSink>>> sinks_;
    std::uint32_t next_cookie_ = 1;
};

// Per-thread state of an apartment-threaded component: each thread that uses
// the object sees its own T.
template <class T>
class PerThread {
  public:
    T& Get() {
        std::lock_guard lock(mutex_);
        return values_[std::this_thread::get_id()];
    }

  private:
    std::mutex mutex_;  // guards values_
    std::map<std::thread::id, T> values_;
};

}  // namespace crest::com
