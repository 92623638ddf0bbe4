/*
 * Implements late-bound objects: members are registered with a handler, looked up by name or id,
 * and called with checked arguments. The Add functions store each member under a key made from its
 * id and kind, so the getter and setter of a property can share one id. InvokeByName resolves the
 * name and goes on to Invoke, which fills in defaults, converts types and turns exceptions from
 * the handler into result codes. Events run the other way: FireEvent calls the sinks that Advise
 * has connected, and a mutex guards only that sink list.
 */
#include <strings.h>

#include <exception>

#include "platform/com/dispatch.h"

namespace crest::com {

namespace {

MemberInfo Info(DispId id, std::string name, InvokeKind kind, std::vector<ParamInfo> params) {
    MemberInfo info;
    info.id = id;
    info.name = std::move(name);
    info.kind = kind;
    info.params = std::move(params);
    return info;
}

// A typed argument as its parameter takes it; false when it cannot be.
bool Conform(const ParamInfo& param, Variant* arg) {
    // A parameter of type kEmpty takes any argument as it is. The reference, array and dispatch
    // types below need an exact match, while other types may be converted, and the argument is
    // replaced only if the conversion succeeds.
    if (param.type == VarType::kEmpty || arg->type() == param.type) return true;
    switch (param.type) {
        case VarType::kRefI4:
        case VarType::kRefString:
        case VarType::kRefBool:
        case VarType::kRefI8:
        case VarType::kRefI4Array:
        case VarType::kArray:
        case VarType::kDispatch:
            return false;
        default:
            break;
    }
    bool ok = false;
    Variant converted = arg->ChangeType(param.type, &ok);
    if (ok) *arg = std::move(converted);
    return ok;
}

}  // namespace

void DispatchObject::Add(MemberInfo info, Handler handler) {
    Member member;
    // The key is taken before info is moved from. Adding a second member with the same id and kind
    // replaces the first.
    const std::uint64_t key = Key(info.id, info.kind);
    member.info = std::move(info);
    member.handler = std::move(handler);
    members_[key] = std::move(member);
}

void DispatchObject::AddMethod(DispId id, std::string name, std::vector<ParamInfo> params,
                               Handler handler) {
    Add(Info(id, std::move(name), InvokeKind::kMethod, std::move(params)), std::move(handler));
}

void DispatchObject::AddMethod(MemberInfo info, Handler handler) {
    // Whatever kind the caller set is overwritten, so the member is always stored as a method.
    info.kind = InvokeKind::kMethod;
    Add(std::move(info), std::move(handler));
}

void DispatchObject::AddPropertyGet(DispId id, std::string name, Handler handler) {
    // A getter has no parameters, so Invoke refuses any argument to it with kBadParamCount.
    Add(Info(id, std::move(name), InvokeKind::kPropertyGet, {}), std::move(handler));
}

void DispatchObject::AddPropertyPut(DispId id, std::string name, Handler handler) {
    Add(Info(id, std::move(name), InvokeKind::kPropertyPut, {{"value"}}), std::move(handler));
}

// Compares without regard to case and leaves *id untouched when nothing matches. The kind is not
// looked at; a getter and setter sharing a name are told apart later by the kind given to Invoke.
HResult DispatchObject::GetIdOfName(const std::string& name, DispId* id) const {
    for (const auto& [key, member] : members_) {
        if (strcasecmp(member.info.name.c_str(), name.c_str()) == 0) {
            *id = member.info.id;
            return HResult::kOk;
        }
    }
    return HResult::kUnknownName;
}

// Checks in order the thread, the member, the argument count, missing arguments and types, and
// calls the handler only when all of them pass. Both result and error may be null.
HResult DispatchObject::Invoke(DispId id, InvokeKind kind, Args& args, Variant* result,
                               Error* error) {
    auto fail = [error](HResult code, std::string text) {
        if (error != nullptr) *error = Error{code, std::move(text)};
        return code;
    };
    // Only apartment objects are tied to their owner thread. The test comes before anything else
    // is touched.
    if (apartment_ && std::this_thread::get_id() != owner_thread_)
        return fail(HResult::kWrongThread, "called from another thread than the object's");
    auto it = members_.find(Key(id, kind));
    if (it == members_.end()) return fail(HResult::kMemberNotFound, "no member with that DISPID");
    const Member& member = it->second;
    const auto& params = member.info.params;
    if (args.size() > params.size())
        return fail(HResult::kBadParamCount, member.info.name + ": too many arguments");
    // Defaults and conversions go into a copy, so the caller's argument list keeps its length and
    // entries. With three parameters and one argument, two Missing entries are appended, and each
    // then needs a default. An argument passed explicitly as Missing is treated the same way.
    Args call_args = args;
    call_args.resize(params.size(), Variant::Missing());
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!call_args[i].is_missing()) continue;
        if (!params[i].default_value)
            return fail(HResult::kParamNotOptional,
                        member.info.name + ": argument '" + params[i].name + "' is required");
        call_args[i] = *params[i].default_value;
    }
    // Runs after the defaults are in place, so a default value must fit its parameter's type too.
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (!Conform(params[i], &call_args[i]))
            return fail(HResult::kTypeMismatch, member.info.name + ": argument '" + params[i].name +
                                                    "' has the wrong type");
    }
    // Gives the handler somewhere to write when the caller wants no result, so handlers need no
    // null check.
    Variant ignored;
    try {
        HResult hr = member.handler(call_args, result != nullptr ? result : &ignored);
        // A success code other than kOk is handed back unchanged.
        if (Failed(hr)) return fail(hr, member.info.name + " failed");
        return hr;
    } catch (const std::exception& e) {
        return fail(HResult::kException, member.info.name + ": " + e.what());
    } catch (...) {
        return fail(HResult::kException, member.info.name + ": unknown error");
    }
}

HResult DispatchObject::InvokeByName(const std::string& name, InvokeKind kind, Args& args,
                                     Variant* result, Error* error) {
    DispId id = 0;
    HResult hr = GetIdOfName(name, &id);
    if (Failed(hr)) {
        if (error != nullptr) *error = Error{hr, "unknown member '" + name + "'"};
        return hr;
    }
    return Invoke(id, kind, args, result, error);
}

// Each call makes an entry with its own cookie, so a sink connected twice is called twice and has
// to be disconnected once per cookie.
std::uint32_t DispatchObject::Advise(std::shared_ptr<EventSink> sink) {
    std::lock_guard lock(sinks_mutex_);
    std::uint32_t cookie = next_cookie_++;
    sinks_.emplace_back(cookie, std::move(sink));
    return cookie;
}

HResult DispatchObject::Unadvise(std::uint32_t cookie) {
    std::lock_guard lock(sinks_mutex_);
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->first == cookie) {
            sinks_.erase(it);
            return HResult::kOk;
        }
    }
    return HResult::kNoConnection;
}

// Returns copies, one per id and kind, so a property with getter and setter appears twice.
std::vector<MemberInfo> DispatchObject::Members() const {
    std::vector<MemberInfo> out;
    for (const auto& [key, member] : members_) out.push_back(member.info);
    return out;
}

void DispatchObject::FireEvent(DispId id, const std::string& name, Args&& args) {
    // The named local selects the overload below. Whatever sinks write into the arguments is
    // dropped on return.
    Args local = std::move(args);
    FireEvent(id, name, local);
}

void DispatchObject::FireEvent(DispId id, const std::string& name, Args& args) {
    // Copy the sinks so a sink may disconnect itself while it is called.
    std::vector<std::shared_ptr<EventSink>> sinks;
    {
        // The lock ends with this block, before the first sink is called, because Advise and
        // Unadvise take the same mutex.
        std::lock_guard lock(sinks_mutex_);
        for (const auto& entry : sinks_) sinks.push_back(entry.second);
    }
    // Sinks run in the order they connected and share one argument list, so a later sink, and
    // finally the caller, sees what an earlier one wrote. A sink disconnected during the round
    // still receives this event.
    for (const auto& sink : sinks) {
        try {
            sink->OnEvent(id, name, args);
        } catch (...) {
            // A sink's failure must not reach the component.
        }
    }
}

}  // namespace crest::com
