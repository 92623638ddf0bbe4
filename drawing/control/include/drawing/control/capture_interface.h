#pragma once
// The control's one programming interface as data: every method with its
// dispatch identifier (1 to 79 in declaration order, 50 unused), its
// parameters with their automation types, its result and documentation
// string, and what it needs of the capture session; the refusal texts the
// methods report; and the type library that holds the interface.
//
// Window handles cross as 64-bit integers (a 32-bit one would name another
// window), the parents by reference; points and the text rectangle cross
// as by-reference integer arrays the control reads and writes only within;
// the questions as an array of records.

#include <memory>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/type_library.h"

namespace crest::ink {

// Refusal texts, reported in a method's trailing text (empty on success).
inline constexpr const char* kUseCaptureFirst = "Use CaptureImageFromPoint First!";
inline constexpr const char* kHasCaptured = "Has Captured !";
inline constexpr const char* kInvalidParamers = "Invalid Paramers!";
inline constexpr const char* kCanNotUndo = "Can Not Undo,Has No Object!";
inline constexpr const char* kCanNotRedo = "Can Not Redo,Has No Object!";
inline constexpr const char* kCancel = "Cancel!";
inline constexpr const char* kCanOpenBmpOnly = "Can Open bmp Only!";
inline constexpr const char* kUseCloseFirst = "Use Close First!";
inline constexpr const char* kHasNotSaved = "Has not saved !";

// What a method needs of the capture session.
enum class Needs {
    kNothing,
    kOpen,   // refuses with kUseCaptureFirst unless the state is "open"
    kBoard,  // does nothing (and reports success) without a board
};

struct CaptureMethod {
    com::MemberInfo info;
    Needs needs = Needs::kNothing;
};

// Dispatch identifiers the code calls by name.
enum CaptureDispId : com::DispId {
    kDispDrawPen = 1,
    kDispCaptureImageFromPoint = 4,
    kDispMoveImage = 5,
    kDispClose = 20,
    kDispGetState = 21,
    kDispCopyFromClipBoard = 57,
    kDispOpenImageWithPath = 31,
    kDispSetParentHwnd = 66,
    kDispGetMyWnd = 42,
};

// The 78 methods in declaration order.
const std::vector<CaptureMethod>& CaptureEditMethods();
// The method of a dispatch identifier; null for none (50 among them).
const CaptureMethod* FindCaptureMethod(com::DispId id);

// InkboardLib 1.0: the dual interface ICaptureEdit and the control class
// CaptureEdit (creatable, a control, no event source).
std::shared_ptr<const com::TypeLibrary> InkboardTypeLibrary();

}  // namespace crest::ink
