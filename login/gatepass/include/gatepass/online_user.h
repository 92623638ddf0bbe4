#pragma once
// The automation class Gatepass.OnlineUser: five methods and 22 read-only
// properties with fixed dispatch identifiers, working on the calling
// thread's login session.

#include <memory>

#include "platform/com/dispatch.h"
#include "platform/com/module.h"

namespace gatepass {

inline constexpr const char* kLibraryId = "{102864C7-E617-407C-9269-26D04A1950E9}";
inline constexpr const char* kLibraryVersion = "12.0";
inline constexpr const char* kOnlineUserClsid = "{0E03225D-0F03-4CAA-A974-64A1E4CDEB3C}";
inline constexpr const char* kOnlineUserIid = "{8AA398CC-B148-450A-95C2-23E33D803B1C}";
inline constexpr const char* kOnlineUserProgId = "Gatepass.OnlineUser";

class OnlineUser : public crest::com::DispatchObject {
  public:
    OnlineUser();
};

// The registration of the component's one class.
crest::com::ClassInfo OnlineUserClassInfo();

}  // namespace gatepass
