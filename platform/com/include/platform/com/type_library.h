#pragma once
// A type library as data: the library's identity, its interfaces with their
// members (DISPIDs, parameter types, documentation strings) and its classes,
// and its registration under the classes root:
//
//   TypeLib\{LIBID}\1.0              (default) help text
//   TypeLib\{LIBID}\1.0\0\linux      (default) the library's path
//   TypeLib\{LIBID}\1.0\FLAGS        (default) "0"
//   TypeLib\{LIBID}\1.0\HELPDIR      (default) the library's folder
//   Interface\{IID}                  (default) the interface's name
//   Interface\{IID}\ProxyStubClsid32 (default) the automation marshaller
//   Interface\{IID}\TypeLib          (default) the LIBID, Version the version

#include <string>
#include <vector>

#include "platform/com/classes_root.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"

namespace crest::com {

// The marshaller of automation-compatible interfaces.
inline constexpr const char* kAutomationMarshaller = "{00020424-0000-0000-C000-000000000046}";

struct InterfaceDescription {
    std::string name;
    std::string iid;
    std::string doc;
    bool dual = false;
    bool oleautomation = false;
    bool nonextensible = false;
    std::vector<MemberInfo> members;  // declaration order
};

struct ClassDescription {
    std::string name;
    std::string clsid;
    std::string doc;
    bool creatable = true;
    bool control = false;
    std::string default_interface;  // its name
    std::string event_source;       // "" for none
};

struct TypeLibrary {
    std::string name;
    std::string libid;
    std::string version;  // "1.0"
    std::string help;
    std::vector<InterfaceDescription> interfaces;
    std::vector<ClassDescription> classes;
};

HResult RegisterTypeLibrary(const TypeLibrary& library, const std::string& library_path,
                            ClassesScope scope, Error* error = nullptr);
// Removes the version's key (and the library's key once no version is left)
// and the interfaces' keys.
HResult UnregisterTypeLibrary(const TypeLibrary& library, ClassesScope scope,
                              Error* error = nullptr);

}  // namespace crest::com
