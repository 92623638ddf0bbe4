#pragma once
// The component library's side: its classes, their registration in the
// registry store (HKCR\CLSID\{...}\InprocServer32 naming the library, the
// ProgID keys, the type library identity, and any registrar-style entries),
// the class factory and the object and lock counts.
//
// A component library defines one module and exports it:
//
//   crest::com::Module& TheModule() { static crest::com::Module m({...classes...}); return m; }
//   CREST_COM_EXPORTS(TheModule)
//
// which exports DllRegisterServer, DllUnregisterServer, DllGetClassObject and
// DllCanUnloadNow.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"

namespace crest::com {

// A value written under HKEY_CLASSES_ROOT at registration (and removed with
// its key at unregistration when `owned`).
struct RegistryEntry {
    std::string subkey;      // below HKCR, e.g. "Component Categories\\{...}"
    std::string value_name;  // empty: the key's default value
    std::string data;        // text
    bool owned = true;       // the key is removed at unregistration
};

struct ClassInfo {
    std::string clsid;  // "{XXXXXXXX-...}"
    std::string progid;
    std::string description;
    std::string threading_model = "Apartment";
    std::string typelib_id;
    std::string typelib_version;  // "2.0"
    std::string typelib_name;
    std::function<std::shared_ptr<DispatchObject>()> create;
    std::vector<RegistryEntry> extra_entries;
};

class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    virtual Expected<std::shared_ptr<DispatchObject>> CreateInstance() = 0;
    virtual void LockServer(bool lock) = 0;
};

class Module {
public:
    explicit Module(std::vector<ClassInfo> classes) : classes_(std::move(classes)) {}

    // Writes the registration of every class, naming `library_path`.
    HResult Register(const std::string& library_path) const;
    HResult Unregister() const;
    // kClassNotRegistered when the library has no such class.
    HResult GetClassObject(const std::string& clsid, std::shared_ptr<ClassFactory>* out);
    // kOk when no object lives and no lock is held, else kFalse.
    HResult CanUnloadNow() const;

    long objects() const { return *objects_; }
    long locks() const { return locks_; }
    const std::vector<ClassInfo>& classes() const { return classes_; }

private:
    class Factory;
    std::vector<ClassInfo> classes_;
    // Shared with the deleters of the objects handed out, which may outlive nothing else.
    std::shared_ptr<std::atomic<long>> objects_ = std::make_shared<std::atomic<long>>(0);
    std::atomic<long> locks_{0};
};

// The path of the shared library that holds `address` (dladdr).
std::string LibraryPathOf(const void* address);

}  // namespace crest::com

// The four exports of a component library, all returning HResult codes.
#define CREST_COM_EXPORTS(module_fn)                                                        \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllRegisterServer() {   \
        return static_cast<std::uint32_t>(                                                 \
            module_fn().Register(crest::com::LibraryPathOf(reinterpret_cast<const void*>(   \
                &DllRegisterServer))));                                                     \
    }                                                                                       \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllUnregisterServer() { \
        return static_cast<std::uint32_t>(module_fn().Unregister());                       \
    }                                                                                       \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllGetClassObject(      \
        const char* clsid, std::shared_ptr<crest::com::ClassFactory>* out) {                \
        return static_cast<std::uint32_t>(module_fn().GetClassObject(clsid, out));          \
    }                                                                                       \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllCanUnloadNow() {     \
        return static_cast<std::uint32_t>(module_fn().CanUnloadNow());                     \
    }
