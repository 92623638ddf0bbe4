// The exports of libtallybox.so: the component entry points. CRegisterEx is
// exported with its class (default visibility).

#include "platform/com/module.h"
#include "tallybox/control_info.h"

namespace {

crest::com::Module& TheModule() {
    static crest::com::Module module(tallybox::TallyboxClasses());
    return module;
}

}  // namespace

CREST_COM_EXPORTS(TheModule)
