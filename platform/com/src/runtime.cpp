/*
 * Turns a ProgID or class id into a live object from a component library, and drives such objects
 * by member name. Creation finds the library's path in the merged class keys, loads it through the
 * shared table g_libraries and asks its DllGetClassObject export for a factory. The registration
 * and install calls stay outside that table: each loads the library for one call and lets it go on
 * return.
 */
#include "platform/com/runtime.h"

#include <map>
#include <mutex>

#include "platform/com/classes_root.h"
#include "platform/com/module.h"
#include "platform/dl/library.h"
#include "platform/registry/registry.h"

namespace crest::com {
namespace {

using RegisterFn = std::uint32_t();
using InstallFn = std::uint32_t(int, const char*);
using GetClassObjectFn = std::uint32_t(const char*, std::shared_ptr<ClassFactory>*);
using CanUnloadFn = std::uint32_t();

// Component libraries loaded by this process, by path. They stay loaded until
// FreeUnusedLibraries finds them idle.
std::mutex g_libraries_mutex;  // guards g_libraries
std::map<std::string, std::unique_ptr<crest::dl::Library>> g_libraries;

// Returns a borrowed pointer: the table owns the library, and the pointer dies when
// FreeUnusedLibraries erases the entry. The lock is held across the load so that two threads
// asking for one path load it once. The key is the path as spelled, and a failed load adds no
// entry, so the next call tries again.
crest::dl::Library* LoadComponentLibrary(const std::string& path, std::string* error) {
    std::lock_guard lock(g_libraries_mutex);
    auto it = g_libraries.find(path);
    if (it != g_libraries.end()) return it->second.get();
    auto library = crest::dl::Library::Load(path, error);
    if (!library) return nullptr;
    return (g_libraries[path] = std::move(library)).get();
}

// Class keys as HKEY_CLASSES_ROOT shows them: the user's over the machine's.
std::string ReadDefault(const std::string& subkey) { return ReadMergedDefault(subkey); }

// `library` lives to the end of the function, which keeps `fn` callable. A failed load gives
// kDllNotFound and a missing export kNotImpl; otherwise the library's own result is passed on
// unchanged.
HResult CallRegistrar(const std::string& library_path, const char* name, Error* error) {
    std::string why;
    auto library = crest::dl::Library::Load(library_path, &why);
    if (!library) {
        if (error != nullptr) *error = Error{HResult::kDllNotFound, library_path + ": " + why};
        return HResult::kDllNotFound;
    }
    auto* fn = library->FindAs<RegisterFn>(name, &why);
    if (fn == nullptr) {
        if (error != nullptr) *error = Error{HResult::kNotImpl, library_path + ": no " + name};
        return HResult::kNotImpl;
    }
    auto hr = static_cast<HResult>(fn());
    if (Failed(hr) && error != nullptr)
        *error = Error{hr, std::string(name) + " failed: " + HResultName(hr)};
    return hr;
}

}  // namespace

HResult RegisterServer(const std::string& library_path, Error* error) {
    return CallRegistrar(library_path, "DllRegisterServer", error);
}

HResult UnregisterServer(const std::string& library_path, Error* error) {
    return CallRegistrar(library_path, "DllUnregisterServer", error);
}

// Takes the same course as CallRegistrar, but DllInstall has arguments: the flag goes over as 1 or
// 0, and the text pointer is good only while the call runs.
HResult InstallServer(const std::string& library_path, bool install,
                      const std::string& command_line, Error* error) {
    std::string why;
    auto library = crest::dl::Library::Load(library_path, &why);
    if (!library) {
        if (error != nullptr) *error = Error{HResult::kDllNotFound, library_path + ": " + why};
        return HResult::kDllNotFound;
    }
    auto* fn = library->FindAs<InstallFn>("DllInstall", &why);
    if (fn == nullptr) {
        if (error != nullptr) *error = Error{HResult::kNotImpl, library_path + ": no DllInstall"};
        return HResult::kNotImpl;
    }
    auto hr = static_cast<HResult>(fn(install ? 1 : 0, command_line.c_str()));
    if (Failed(hr) && error != nullptr)
        *error = Error{hr, std::string("DllInstall failed: ") + HResultName(hr)};
    return hr;
}

// An empty default value is treated as an unregistered ProgID, since it names no class.
Expected<std::string> ClsidFromProgId(const std::string& progid) {
    std::string clsid = ReadDefault(progid + "\\CLSID");
    if (clsid.empty())
        return Error{HResult::kInvalidClassString, "ProgID '" + progid + "' is not registered"};
    return clsid;
}

Expected<std::shared_ptr<DispatchObject>> CreateObject(const std::string& progid_or_clsid) {
    std::string clsid = progid_or_clsid;
    // A leading brace marks a class id and skips the ProgID lookup. "Demo.App" first reads
    // Demo.App\CLSID, say {A}, and then CLSID\{A}\InprocServer32 for the library path.
    if (clsid.empty() || clsid.front() != '{') {
        auto found = ClsidFromProgId(progid_or_clsid);
        if (!found) return found.error();
        clsid = found.value();
    }
    std::string path = ReadDefault("CLSID\\" + clsid + "\\InprocServer32");
    if (path.empty())
        return Error{HResult::kClassNotRegistered, "class " + clsid + " is not registered"};
    std::string why;
    // The library goes into the shared table and not into a local owner, because the object
    // returned below runs code in it after this function ends.
    crest::dl::Library* library = LoadComponentLibrary(path, &why);
    if (library == nullptr) return Error{HResult::kDllNotFound, path + ": " + why};
    auto* get_class_object = library->FindAs<GetClassObjectFn>("DllGetClassObject", &why);
    if (get_class_object == nullptr)
        return Error{HResult::kDllNotFound, path + ": no DllGetClassObject"};
    std::shared_ptr<ClassFactory> factory;
    auto hr = static_cast<HResult>(get_class_object(clsid.c_str(), &factory));
    if (Failed(hr) || !factory)
        return Error{hr, path + " has no class " + clsid + " (" + HResultName(hr) + ")"};
    return factory->CreateInstance();
}

// By-reference arguments still reach the caller although `args` is this function's own, because
// such a Variant holds a pointer to the caller's variable. The HResult only decides between the
// two returns; the details come from what InvokeByName put in `error`.
Expected<Variant> Call(DispatchObject& object, const std::string& name, Args args) {
    Variant result;
    Error error;
    if (Failed(object.InvokeByName(name, InvokeKind::kMethod, args, &result, &error))) return error;
    return result;
}

Expected<Variant> GetProperty(DispatchObject& object, const std::string& name) {
    Variant result;
    Error error;
    Args none;
    if (Failed(object.InvokeByName(name, InvokeKind::kPropertyGet, none, &result, &error)))
        return error;
    return result;
}

HResult PutProperty(DispatchObject& object, const std::string& name, Variant value, Error* error) {
    // The new value travels as the only argument, and the null result pointer says that no return
    // value is wanted.
    Args args{std::move(value)};
    return object.InvokeByName(name, InvokeKind::kPropertyPut, args, nullptr, error);
}

void FreeUnusedLibraries() {
    std::lock_guard lock(g_libraries_mutex);
    for (auto it = g_libraries.begin(); it != g_libraries.end();) {
        // A library without DllCanUnloadNow cannot report that it is idle, so it stays. Erasing an
        // entry destroys its Library, which closes the handle, and gives back the next entry, so
        // only the other branch steps forward.
        auto* can_unload = it->second->FindAs<CanUnloadFn>("DllCanUnloadNow");
        if (can_unload != nullptr && static_cast<HResult>(can_unload()) == HResult::kOk)
            it = g_libraries.erase(it);
        else
            ++it;
    }
}

}  // namespace crest::com
