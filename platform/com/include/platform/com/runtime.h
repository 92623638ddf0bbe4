#pragma once
// The client's side of the component runtime: registering a component
// library, creating objects by ProgID or CLSID, and calling them by name.

#include <memory>
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"

namespace crest::com {

// Loads the library and calls its DllRegisterServer / DllUnregisterServer.
HResult RegisterServer(const std::string& library_path, Error* error = nullptr);
HResult UnregisterServer(const std::string& library_path, Error* error = nullptr);
// Loads the library and calls its DllInstall(install, command_line).
HResult InstallServer(const std::string& library_path, bool install,
                      const std::string& command_line, Error* error = nullptr);

// "{...}" for a registered ProgID; kInvalidClassString when unknown.
Expected<std::string> ClsidFromProgId(const std::string& progid);

// Creates an object of a registered class, by ProgID or by "{CLSID}": reads
// InprocServer32 (the user's classes before the machine's), loads that library (once per process;
// it stays loaded), asks its class factory. kClassNotRegistered, kDllNotFound or the factory's
// failure, with a text that says which.
Expected<std::shared_ptr<DispatchObject>> CreateObject(const std::string& progid_or_clsid);

// Calls a member by name; the result or the call's error.
Expected<Variant> Call(DispatchObject& object, const std::string& name, Args args = {});
Expected<Variant> GetProperty(DispatchObject& object, const std::string& name);
HResult PutProperty(DispatchObject& object, const std::string& name, Variant value,
                    Error* error = nullptr);

// Unloads the libraries whose DllCanUnloadNow says they may go.
void FreeUnusedLibraries();

}  // namespace crest::com
