/*
 * Registers and removes a type library by turning its description into a registry script for
 * RegisterScript or UnregisterScript. ScriptOf builds the same keys for both directions, so
 * removal looks for just what registration wrote. Parents stand before their children in the list
 * because removal runs it backwards.
 */
#include "platform/com/type_library.h"

#include "platform/com/registry_script.h"

namespace crest::com {
namespace {

// "/opt/app/a.so" gives "/opt/app"; a bare file name has no folder and gives an empty text.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The library's keys as a script: the version's key goes whole, the
// library's own key only when no other version is left below it.
RegistryScript ScriptOf(const TypeLibrary& library) {
    const std::string lib = "TypeLib\\" + library.libid;
    const std::string version = lib + "\\" + library.version;
    RegistryScript script = {
        {"TypeLib", KeyRule::kNoRemove, {}},
        {lib, KeyRule::kPlain, {}},
        {version, KeyRule::kForceRemove, {{"", library.help}}},
        {version + "\\0", KeyRule::kPlain, {}},
        {version + "\\0\\linux", KeyRule::kPlain, {{"", "%MODULE%"}}},
        {version + "\\FLAGS", KeyRule::kPlain, {{"", "0"}}},
        {version + "\\HELPDIR", KeyRule::kPlain, {{"", "%MODULEDIR%"}}},
        {"Interface", KeyRule::kNoRemove, {}},
    };
    // Each interface adds three keys. The first is force-removed, so registration replaces its old
    // content and removal takes the whole branch.
    for (const InterfaceDescription& i : library.interfaces) {
        const std::string key = "Interface\\" + i.iid;
        script.push_back({key, KeyRule::kForceRemove, {{"", i.name}}});
        script.push_back(
            {key + "\\ProxyStubClsid32", KeyRule::kPlain, {{"", kAutomationMarshaller}}});
        script.push_back({key + "\\TypeLib",
                          KeyRule::kPlain,
                          {{"", library.libid}, {"Version", library.version}}});
    }
    return script;
}

}  // namespace

HResult RegisterTypeLibrary(const TypeLibrary& library, const std::string& library_path,
                            ClassesScope scope, Error* error) {
    return RegisterScript(ScriptOf(library),
                          {{"MODULE", library_path}, {"MODULEDIR", FolderOf(library_path)}}, scope,
                          error);
}

HResult UnregisterTypeLibrary(const TypeLibrary& library, ClassesScope scope, Error* error) {
    // No replacements are needed here: ScriptOf puts its placeholders in values only, and removal
    // looks at paths alone.
    return UnregisterScript(ScriptOf(library), {}, scope, error);
}

}  // namespace crest::com
