#pragma once
// What the card control says of itself to containers and to the registry:
// identities, status bits, verbs, its property page and its about box. The
// control draws nothing of its own beyond this; a container shows the page
// and the about box from these texts.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/module.h"

namespace tallybox {

inline constexpr const char* kControlClsid = "{1619F2BD-7971-48B2-B32A-6EDC1250DE8E}";
inline constexpr const char* kControlProgId = "TALLYBOX.TallyboxCtrl.1";
inline constexpr const char* kDispatchIid = "{84BE18C4-A4E7-4007-AF3B-D58876946B5B}";
inline constexpr const char* kEventsIid = "{39D418B0-ED02-40B6-86D5-2E9D79C16C46}";
inline constexpr const char* kPropPageClsid = "{47FA01CF-6DDC-468B-9BBF-09DB24F5E30A}";
inline constexpr const char* kPropPageProgId = "TALLYBOX.TallyboxPropPage.1";
inline constexpr const char* kTypeLibId = "{7FFA265D-D922-4853-A1E0-02FFB3D5E336}";
inline constexpr const char* kTypeLibVersion = "1.0";

// Activate when visible, set the client site first, inside-out, cannot link
// inside, recompose on resize.
inline constexpr std::uint32_t kMiscStatus = 0x20191;

struct Verb {
    int id;  // -7: the Properties verb
    std::string name;
};

// The control's property page, as a container shows it.
struct CTallyboxPropPage {
    std::string clsid;
    std::string name;     // "Tallybox Property Page"
    std::string caption;  // "常规"; the page holds no settings of its own
};

struct AboutBoxInfo {
    std::string caption;  // "关于 Tallybox Control"
    std::string line;     // "Tallybox Control 1.0 版"
    std::string ok;       // "确定"
};

struct ControlInfo {
    std::string user_type_name;  // "Tallybox Control"
    int toolbox_bitmap;          // 1
    std::uint32_t misc_status;
    std::vector<Verb> verbs;
    std::vector<CTallyboxPropPage> property_pages;
    AboutBoxInfo about;
};

const ControlInfo& TallyboxControlInfo();

// The classes of the library with their registration. The control is not
// registered in the "safely scriptable" or "safely initializable" component
// categories: only its container talks to it.
std::vector<crest::com::ClassInfo> TallyboxClasses();

}  // namespace tallybox
