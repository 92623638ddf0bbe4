// The exports of libhubcast.so: the component entry points of
// "Hubcast.Cls_Hubcast".

#include <dlfcn.h>

#include <mutex>

#include "hubcast/cls_hubcast.h"
#include "platform/com/module.h"

namespace {

// Relaynet's threads, Boardlink and the timers call into this library for as
// long as a server runs, which may outlive every object; so once loaded it
// stays loaded.
void KeepLoaded() {
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info info{};
        if (::dladdr(reinterpret_cast<const void*>(&KeepLoaded), &info) != 0 &&
            info.dli_fname != nullptr)
            (void)::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
}

crest::com::Module& TheModule() {
    static crest::com::Module module({hubcast::HubcastClassInfo()});
    KeepLoaded();
    return module;
}

}  // namespace

CREST_COM_EXPORTS(TheModule)
