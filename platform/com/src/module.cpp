#include "platform/com/module.h"

#include <dlfcn.h>
#include <strings.h>

#include "platform/registry/registry.h"

namespace crest::com {
namespace {

using crest::registry::Access;
using crest::registry::Key;
using crest::registry::Ok;
using crest::registry::Root;

bool SetText(const std::string& subkey, const std::string& name, const std::string& data) {
    Key key;
    if (!Ok(crest::registry::CreateKey(Root::kClassesRoot, subkey, Access::kAll, &key)))
        return false;
    return Ok(key.SetString(name, data));
}

void RemoveTree(const std::string& subkey) {
    crest::registry::DeleteTree(Root::kClassesRoot, subkey);
    crest::registry::DeleteKey(Root::kClassesRoot, subkey);
}

}  // namespace

// Counts the objects it makes; each object's deleter counts it out again.
class Module::Factory : public ClassFactory {
public:
    Factory(const ClassInfo& info, std::shared_ptr<std::atomic<long>> objects,
            std::atomic<long>* locks)
        : info_(info), objects_(std::move(objects)), locks_(locks) {}

    Expected<std::shared_ptr<DispatchObject>> CreateInstance() override {
        if (!info_.create) return Error{HResult::kNotImpl, info_.progid + ": no constructor"};
        std::shared_ptr<DispatchObject> made;
        try {
            made = info_.create();
        } catch (const std::exception& e) {
            return Error{HResult::kFail, info_.progid + ": " + e.what()};
        }
        if (!made) return Error{HResult::kOutOfMemory, info_.progid + ": not created"};
        ++*objects_;
        // Hand out an alias whose last release counts the object out.
        auto counter = objects_;
        auto holder = std::make_shared<std::shared_ptr<DispatchObject>>(made);
        DispatchObject* raw = made.get();
        made.reset();
        return std::shared_ptr<DispatchObject>(raw, [holder, counter](DispatchObject*) mutable {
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
    std::atomic<long>* locks_;
};

HResult Module::Register(const std::string& library_path) const {
    for (const ClassInfo& c : classes_) {
        const std::string clsid_key = "CLSID\\" + c.clsid;
        bool ok = SetText(clsid_key, "", c.description) &&
                  SetText(clsid_key + "\\InprocServer32", "", library_path) &&
                  SetText(clsid_key + "\\InprocServer32", "ThreadingModel", c.threading_model);
        if (!c.progid.empty()) {
            ok = ok && SetText(clsid_key + "\\ProgID", "", c.progid) &&
                 SetText(c.progid, "", c.description) &&
                 SetText(c.progid + "\\CLSID", "", c.clsid);
        }
        if (!c.typelib_id.empty()) {
            ok = ok && SetText(clsid_key + "\\TypeLib", "", c.typelib_id) &&
                 SetText(clsid_key + "\\Version", "", c.typelib_version) &&
                 SetText("TypeLib\\" + c.typelib_id + "\\" + c.typelib_version, "",
                         c.typelib_name) &&
                 SetText("TypeLib\\" + c.typelib_id + "\\" + c.typelib_version + "\\0\\linux",
                         "", library_path);
        }
        for (const RegistryEntry& e : c.extra_entries) ok = ok && SetText(e.subkey, e.value_name, e.data);
        if (!ok) return HResult::kRegistryWrite;
    }
    return HResult::kOk;
}

HResult Module::Unregister() const {
    for (const ClassInfo& c : classes_) {
        RemoveTree("CLSID\\" + c.clsid);
        if (!c.progid.empty()) RemoveTree(c.progid);
        if (!c.typelib_id.empty()) RemoveTree("TypeLib\\" + c.typelib_id);
        for (const RegistryEntry& e : c.extra_entries)
            if (e.owned) RemoveTree(e.subkey);
    }
    return HResult::kOk;
}

HResult Module::GetClassObject(const std::string& clsid, std::shared_ptr<ClassFactory>* out) {
    if (out == nullptr) return HResult::kPointer;
    for (const ClassInfo& c : classes_) {
        if (strcasecmp(c.clsid.c_str(), clsid.c_str()) == 0) {
            *out = std::make_shared<Factory>(c, objects_, &locks_);
            return HResult::kOk;
        }
    }
    return HResult::kClassNotRegistered;
}

HResult Module::CanUnloadNow() const {
    return (*objects_ == 0 && locks_ == 0) ? HResult::kOk : HResult::kFalse;
}

std::string LibraryPathOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[4096];
    if (realpath(info.dli_fname, resolved) != nullptr) return resolved;
    return info.dli_fname;
}

}  // namespace crest::com
