#pragma once
// The drawing control's identities: the class, its interface, its type
// library and application identifier, its ProgIDs and status bits. The
// class module and the registry depend on these values.

#include <cstdint>

namespace crest::ink {

inline constexpr const char* kCaptureEditClsid = "{84A2F262-B739-4E73-B69B-A88C15635F5A}";
inline constexpr const char* kCaptureEditIid = "{CF9EDD20-5EA8-41F6-9ED3-295553C04F27}";
inline constexpr const char* kInkboardLibId = "{3C6CB558-65B6-41D9-A8DC-35B2AA55FC9C}";
inline constexpr const char* kInkboardLibVersion = "1.0";
inline constexpr const char* kInkboardLibName = "InkboardLib";
inline constexpr const char* kInkboardLibHelp = "CR_Vurevurivo_Pen 1.0 类型库";
inline constexpr const char* kInkboardAppId = "{CDA9E7C9-B1FA-4289-ABA9-B9C0D68E658A}";
inline constexpr const char* kCaptureEditProgId = "CR_Vurevurivo_Pen.VurevurivoPen.1";
inline constexpr const char* kCaptureEditVersionIndependentProgId =
    "CR_Vurevurivo_Pen.VurevurivoPen";
inline constexpr const char* kCaptureEditDescription = "VurevurivoPen Class";
inline constexpr const char* kCaptureEditInterfaceDoc = "ICaptureEdit 接口";

// Recompose on resize, cannot link inside, inside-out, activate when
// visible, set the client site first.
inline constexpr std::uint32_t kCaptureEditMiscStatus = 0x20191;  // "131473"
// The toolbox bitmap's resource number.
inline constexpr int kCaptureEditToolboxBitmap = 116;

// What the control's own window shows.
inline constexpr const char* kCaptureEditWindowText = "ATL 8.0 : CaptureEdit";

}  // namespace crest::ink
