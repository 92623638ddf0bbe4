/*
 * Registers a component library's classes in the registry and hands out factories that create
 * their objects. Install picks the scope and leads to Register or Unregister, which work through
 * the module scripts, the classes and the type library; a class without a script gets a default
 * set of keys. GetClassObject finds a class by its id and returns a Factory sharing the module's
 * two counters. Objects and locks raise and lower those counters, and CanUnloadNow reads them to
 * tell whether the library is still in use.
 */
#include "platform/com/module.h"

#include <dlfcn.h>
#include <strings.h>

#include "platform/registry/registry.h"

namespace crest::com {
namespace {

using crest::registry::Access;
using crest::registry::Key;
using crest::registry::Ok;

bool SetText(ClassesScope scope, const std::string& subkey, const std::string& name,
             const std::string& data) {
    const ClassesPath at = ClassesKeyPath(scope, subkey);
    Key key;
    if (!Ok(crest::registry::CreateKey(at.root, at.path, Access::kAll, &key))) return false;
    return Ok(key.SetString(name, data));
}

// Clears what lies below the key and then the key itself. Both results are ignored, so a key that
// is already gone does not stop the rest of a removal.
void RemoveTree(ClassesScope scope, const std::string& subkey) {
    const ClassesPath at = ClassesKeyPath(scope, subkey);
    crest::registry::DeleteTree(at.root, at.path);
    crest::registry::DeleteKey(at.root, at.path);
}

// The runtime's own keys of a class without a script of its own.
bool WriteDefaultKeys(const ClassInfo& c, const std::string& library_path, ClassesScope scope) {
    const std::string clsid_key = "CLSID\\" + c.clsid;
    // The chained && stops at the first failed write, and ok carries that failure through the
    // later blocks so they write nothing more. Keys already written stay until Register takes them
    // back.
    bool ok = SetText(scope, clsid_key, "", c.description) &&
              SetText(scope, clsid_key + "\\InprocServer32", "", library_path) &&
              SetText(scope, clsid_key + "\\InprocServer32", "ThreadingModel", c.threading_model);
    if (!c.progid.empty()) {
        ok = ok && SetText(scope, clsid_key + "\\ProgID", "", c.progid) &&
             SetText(scope, c.progid, "", c.description) &&
             SetText(scope, c.progid + "\\CLSID", "", c.clsid);
    }
    if (!c.typelib_id.empty()) {
        const std::string lib = "TypeLib\\" + c.typelib_id + "\\" + c.typelib_version;
        ok = ok && SetText(scope, clsid_key + "\\TypeLib", "", c.typelib_id) &&
             SetText(scope, clsid_key + "\\Version", "", c.typelib_version) &&
             SetText(scope, lib, "", c.typelib_name) &&
             SetText(scope, lib + "\\0\\linux", "", library_path);
    }
    for (const RegistryEntry& e : c.extra_entries)
        ok = ok && SetText(scope, e.subkey, e.value_name, e.data);
    return ok;
}

void RemoveDefaultKeys(const ClassInfo& c, ClassesScope scope) {
    RemoveTree(scope, "CLSID\\" + c.clsid);
    if (!c.progid.empty()) RemoveTree(scope, c.progid);
    // Removes the whole id, including versions other than the one this class wrote.
    if (!c.typelib_id.empty()) RemoveTree(scope, "TypeLib\\" + c.typelib_id);
    // Only entries marked as owned are removed, because RemoveTree takes everything below a key,
    // including what others may have put there.
    for (const RegistryEntry& e : c.extra_entries)
        if (e.owned) RemoveTree(scope, e.subkey);
}

}  // namespace

// Counts the objects it makes; each object's deleter counts it out again.
class Module::Factory : public ClassFactory {
  public:
    // The class info is held by reference, so the module's class list must stay in place while a
    // factory lives. The counters are shared instead, which lets an object still count itself out
    // after its factory is gone.
    Factory(const ClassInfo& info, std::shared_ptr<std::atomic<long>> objects,
            std::shared_ptr<std::atomic<long>> locks)
        : info_(info), objects_(std::move(objects)), locks_(std::move(locks)) {}

    Expected<std::shared_ptr<DispatchObject>> CreateInstance() override {
        if (!info_.create) return Error{HResult::kNotImpl, info_.progid + ": no constructor"};
        std::shared_ptr<DispatchObject> made;
        try {
            made = info_.create();
        } catch (const std::exception& e) {
            return Error{HResult::kFail, info_.progid + ": " + e.what()};
        }
        if (!made) return Error{HResult::kOutOfMemory, info_.progid + ": not created"};
        // Counted only once creation has succeeded, so the error returns above have nothing to
        // undo.
        ++*objects_;
        // Hand out an alias whose last release counts the object out.
        auto counter = objects_;
        // The holder keeps the object's original owner, with whatever deleter it came with.
        // Resetting made leaves the holder as this function's only share in the object.
        auto holder = std::make_shared<std::shared_ptr<DispatchObject>>(made);
        DispatchObject* raw = made.get();
        made.reset();
        return std::shared_ptr<DispatchObject>(raw, [holder, counter](DispatchObject*) mutable {
            // The holder lets go of the object before the count drops. In the other order
            // CanUnloadNow could say yes while a destructor in the library was still running.
            holder->reset();
            --*counter;
        });
    }

    void LockServer(bool lock) override {
        if (lock)
            ++*locks_;
        else
            --*locks_;
    }

  private:
    const ClassInfo& info_;
    std::shared_ptr<std::atomic<long>> objects_;
    std::shared_ptr<std::atomic<long>> locks_;
};

Replacements Module::ReplacementsFor(const std::string& library_path) const {
    Replacements r = registration_.replacements;
    // Set last, so the library path wins over a replacement of the same name from the
    // registration.
    r["MODULE"] = library_path;
    return r;
}

// Each class is written by its own script or, without one, by the default keys; the type library
// follows once all classes are in. The first failure ends the work and leaves earlier keys in
// place, so the caller has to undo them. error may be null.
HResult Module::RegisterClasses(const std::string& library_path, ClassesScope scope,
                                Error* error) const {
    const Replacements replacements = ReplacementsFor(library_path);
    for (const ClassInfo& c : classes_) {
        if (c.script) {
            const HResult hr = RegisterScript(*c.script, replacements, scope, error);
            if (Failed(hr)) return hr;
        } else if (!WriteDefaultKeys(c, library_path, scope)) {
            if (error != nullptr)
                *error = Error{HResult::kRegistryWrite, c.clsid + ": not written"};
            return HResult::kRegistryWrite;
        }
    }
    if (registration_.type_library)
        return RegisterTypeLibrary(*registration_.type_library, library_path, scope, error);
    return HResult::kOk;
}

// Carries on after a failure so that as much as possible is removed, and returns the last failure
// seen. Classes with default keys cannot report one.
HResult Module::UnregisterClasses(ClassesScope scope) const {
    HResult result = HResult::kOk;
    const Replacements replacements = ReplacementsFor("");
    for (const ClassInfo& c : classes_) {
        if (c.script) {
            const HResult hr = UnregisterScript(*c.script, replacements, scope);
            if (Failed(hr)) result = hr;
        } else {
            RemoveDefaultKeys(c, scope);
        }
    }
    if (registration_.type_library) {
        const HResult hr = UnregisterTypeLibrary(*registration_.type_library, scope);
        if (Failed(hr)) result = hr;
    }
    return result;
}

HResult Module::Register(const std::string& library_path, ClassesScope scope) const {
    const Replacements replacements = ReplacementsFor(library_path);
    HResult hr = HResult::kOk;
    // Module scripts come before the classes, and a failing script keeps the classes from being
    // written at all.
    for (const RegistryScript& script : registration_.module_scripts) {
        hr = RegisterScript(script, replacements, scope);
        if (Failed(hr)) break;
    }
    if (Succeeded(hr)) hr = RegisterClasses(library_path, scope, nullptr);
    // What a failed registration wrote goes again.
    if (Failed(hr)) Unregister(scope);
    return hr;
}

HResult Module::Unregister(ClassesScope scope) const {
    HResult hr = UnregisterClasses(scope);
    if (Failed(hr)) return hr;
    const Replacements replacements = ReplacementsFor("");
    // Scripts are undone in the reverse of the order Register ran them, after the classes are
    // gone. If removing the classes failed, this point is not reached and the module scripts stay.
    for (auto it = registration_.module_scripts.rbegin(); it != registration_.module_scripts.rend();
         ++it) {
        const HResult one = UnregisterScript(*it, replacements, scope);
        if (Failed(one)) hr = one;
    }
    return hr;
}

HResult Module::Install(bool install, std::string_view command_line,
                        const std::string& library_path) const {
    // Only the exact word "user", in any case, selects the user scope: "USER" does, "users" does
    // not. The length is tested first because a string_view need not end in a null character, and
    // strncasecmp could read past it.
    const ClassesScope scope =
        command_line.size() == 4 && strncasecmp(command_line.data(), "user", 4) == 0
            ? ClassesScope::kUser
            : ClassesScope::kMachine;
    if (!install) return Unregister(scope);
    // A registration that failed is taken back, and its failure is the answer.
    const HResult hr = Register(library_path, scope);
    if (Failed(hr)) Unregister(scope);
    return hr;
}

// Keeps the library counted as locked until the last copy of the returned pointer goes. The
// pointer is null, yet its deleter still runs, so callers must hold on to it and not test it. The
// counter is captured as a shared pointer and so outlives the module if need be.
std::shared_ptr<void> Module::HoldLock() {
    ++*locks_;
    auto locks = locks_;
    return std::shared_ptr<void>(nullptr, [locks](void*) { --*locks; });
}

// Ids are compared without regard to case. Each call makes a new factory, but all of them count on
// the same two counters; *out is left alone when no class matches.
HResult Module::GetClassObject(const std::string& clsid, std::shared_ptr<ClassFactory>* out) {
    if (out == nullptr) return HResult::kPointer;
    for (const ClassInfo& c : classes_) {
        if (strcasecmp(c.clsid.c_str(), clsid.c_str()) == 0) {
            *out = std::make_shared<Factory>(c, objects_, locks_);
            return HResult::kOk;
        }
    }
    return HResult::kClassNotRegistered;
}

// Gives kFalse while either an object or a lock remains.
HResult Module::CanUnloadNow() const {
    return (*objects_ == 0 && *locks_ == 0) ? HResult::kOk : HResult::kFalse;
}

// Asks the loader which file contains the address, so passing the address of something inside a
// library yields that library's path. The result is empty if no loaded file contains it, and the
// loader's own spelling if realpath cannot resolve it.
std::string LibraryPathOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[4096];
    if (realpath(info.dli_fname, resolved) != nullptr) return resolved;
    return info.dli_fname;
}

}  // namespace crest::com
