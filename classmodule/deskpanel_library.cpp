// libdeskpanel.so: the exports are deskpanel_lectern's; this file holds what
// the library does when the host unloads it.
#include "deskpanel/module_logger.h"

namespace {

// The log's sink is code of this library, while the logger registry outlives
// it: the logger goes before the code does.
__attribute__((destructor)) void UnloadDeskpanel() { deskpanel::ShutdownLogger(); }

}  // namespace
