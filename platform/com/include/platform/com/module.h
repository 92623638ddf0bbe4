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
// DllCanUnloadNow; CREST_COM_INSTALL_EXPORT(TheModule) adds DllInstall.
//
// A class registers either the runtime's own keys or a registrar script of
// its own (registry_script.h); a module may register scripts of its own
// before its classes (an application identifier) and a type library with
// them. Registration goes to the machine's or the user's classes; a
// registration that fails is undone before its failure returns.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/classes_root.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"
#include "platform/com/registry_script.h"
#include "platform/com/type_library.h"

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
    // Set: the class's keys are this script's, in place of the runtime's own
    // (the fields above but clsid and create are then not written).
    std::optional<RegistryScript> script = std::nullopt;
};

// What a module registers besides its classes.
struct ModuleRegistration {
    // Registered before the classes, removed after them.
    std::vector<RegistryScript> module_scripts;
    // "%NAME%" texts of every script; MODULE (the library's path) is added.
    Replacements replacements;
    // Registered after the classes' keys, removed with them.
    std::shared_ptr<const TypeLibrary> type_library;
};

class ClassFactory {
  public:
    virtual ~ClassFactory() = default;
    virtual Expected<std::shared_ptr<DispatchObject>> CreateInstance() = 0;
    virtual void LockServer(bool lock) = 0;
};

class Module {
  public:
    explicit Module(std::vector<ClassInfo> classes, ModuleRegistration registration = {})
        : classes_(std::move(classes)), registration_(std::move(registration)) {}

    // Writes the module's scripts, then every class's registration and the
    // type library, naming `library_path`. When a step fails, what was
    // written is removed again and that failure returned.
    HResult Register(const std::string& library_path,
                     ClassesScope scope = ClassesScope::kMachine) const;
    // Removes the classes and the type library, then (when that succeeded)
    // the module's scripts.
    HResult Unregister(ClassesScope scope = ClassesScope::kMachine) const;
    // DllInstall: a command line of "user" (any case, the whole text) puts
    // the registration in the user's classes; `install` registers (and
    // unregisters again when that fails, answering the registration's
    // failure), else unregisters.
    HResult Install(bool install, std::string_view command_line,
                    const std::string& library_path) const;
    // kClassNotRegistered when the library has no such class.
    HResult GetClassObject(const std::string& clsid, std::shared_ptr<ClassFactory>* out);
    // kOk when no object lives and no lock is held, else kFalse.
    HResult CanUnloadNow() const;

    // Holds the module's lock (as LockServer does) until the handle goes:
    // for work that must keep the library loaded (a running transfer).
    std::shared_ptr<void> HoldLock();

    long objects() const { return *objects_; }
    long locks() const { return *locks_; }
    const std::vector<ClassInfo>& classes() const { return classes_; }
    const ModuleRegistration& registration() const { return registration_; }
    // The replacements the scripts see for a library at `library_path`.
    Replacements ReplacementsFor(const std::string& library_path) const;

  private:
    class Factory;
    HResult RegisterClasses(const std::string& library_path, ClassesScope scope,
                            Error* error) const;
    HResult UnregisterClasses(ClassesScope scope) const;

    std::vector<ClassInfo> classes_;
    ModuleRegistration registration_;
    // Shared with the deleters of the objects handed out, which may outlive nothing else.
    std::shared_ptr<std::atomic<long>> objects_ = std::make_shared<std::atomic<long>>(0);
    std::shared_ptr<std::atomic<long>> locks_ = std::make_shared<std::atomic<long>>(0);
};

// The path of the shared library that holds `address` (dladdr).
std::string LibraryPathOf(const void* address);

}  // namespace crest::com

// The four exports of a component library, all returning HResult codes.
#define CREST_COM_EXPORTS(module_fn)                                                        \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllRegisterServer() {   \
        return static_cast<std::uint32_t>(module_fn().Register(                             \
            crest::com::LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer)))); \
    }                                                                                       \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllUnregisterServer() { \
        return static_cast<std::uint32_t>(module_fn().Unregister());                        \
    }                                                                                       \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllGetClassObject(      \
        const char* clsid, std::shared_ptr<crest::com::ClassFactory>* out) {                \
        return static_cast<std::uint32_t>(module_fn().GetClassObject(clsid, out));          \
    }                                                                                       \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllCanUnloadNow() {     \
        return static_cast<std::uint32_t>(module_fn().CanUnloadNow());                      \
    }

// DllInstall(install, command line as UTF-8 text, may be null).
#define CREST_COM_INSTALL_EXPORT(module_fn)                                          \
    extern "C" __attribute__((visibility("default"))) std::uint32_t DllInstall(      \
        int install, const char* command_line) {                                     \
        return static_cast<std::uint32_t>(module_fn().Install(                       \
            install != 0, command_line != nullptr ? command_line : "",               \
            crest::com::LibraryPathOf(reinterpret_cast<const void*>(&DllInstall)))); \
    }
