#pragma once
// The browsing pane of the digital resource library, "LookwellPane": a
// control made through the component runtime by its ProgID and sited in a
// window of its host. What the host calls and what the pane sends back:
//
// - Members, by their place after IDispatch's seven (the dispatch id is the
//   place): kSetLibrary (host, port, filter, choose mode; the pane then
//   lists the library's resources), kSetNoticeWindow (the title of the
//   window its notices go to), kSetChooseMode ("1"), kSetPaneSize (width,
//   height), kSetDisplayOption (a number), kGetRemovalWindow (out: the
//   window the host sends kRemovalMessage to).
// - Notices: kWmCopyData sent to the notice window with wparam the pane's
//   window and a win::CopyData: data 1 for a resource added to the choice,
//   0 for one taken out (with "Select"); bytes a command word ("Select" or
//   "View"), ",", and the resource as a JSON object with the keys
//   FILE_PATH, RESOURCE_ID, RESOURCE_NAME, RESOURCE_SIZE and RESOURCE_TYPE.
// - kRemovalMessage: sent to the removal window with a borrowed
//   std::string "0," + RESOURCE_ID when the host dropped that resource; the
//   pane shows it unchosen again.
//
// The resources come from GET http://host:port/ResourceLibrary/List?filter=…
// which answers a JSON array of such objects.

#include "platform/com/dispatch.h"
#include "platform/win/types.h"

namespace crest::lookwell {

inline constexpr const char* kPaneProgId = "LookwellPane";
inline constexpr const char* kPaneClsid = "{3F9B2C61-5D7E-4A18-9C2B-7E41D0A6B5C3}";
inline constexpr const char* kPaneIid = "{C5E5B4CF-6170-43ED-9F4D-13629ABC33AD}";

enum : com::DispId {
    kSetLibrary = 2,
    kSetNoticeWindow = 3,
    kSetChooseMode = 4,
    kSetPaneSize = 6,
    kSetDisplayOption = 7,
    kGetRemovalWindow = 8,
};

inline constexpr win::MessageId kRemovalMessage = win::kWmUser + 100;  // 1124

// The listing's path on the library's web address.
inline constexpr const char* kListingPath = "/ResourceLibrary/List";

}  // namespace crest::lookwell
