/*
 * Holds the ICaptureEdit method table and derives the Inkboard type library from it. Build lists
 * each method once with its dispatch id, parameters, result type and need. CaptureEditMethods
 * keeps that list as a static, and both FindCaptureMethod and InkboardTypeLibrary read it, so
 * lookup and published description cannot drift apart. The table and the library are each built on
 * first use and not changed afterwards, so pointers into them stay good until static destruction.
 */
#include "drawing/control/capture_interface.h"

#include "drawing/control/capture_identity.h"

namespace crest::ink {
namespace {

using com::ParamInfo;
using com::VarType;

// Short names that keep most table rows on one line. They also fix the types published to callers:
// a kByte parameter, such as the three of SetColor, holds 0 to 255, and kNone marks a method that
// gives no result.
constexpr VarType kText = VarType::kString;
constexpr VarType kLong = VarType::kI4;
constexpr VarType kByte = VarType::kUI1;
constexpr VarType kFloat = VarType::kR4;
constexpr VarType kHandle = VarType::kI8;
constexpr VarType kNone = VarType::kEmpty;

// One method; its documentation string is "方法" and its name unless given.
CaptureMethod M(com::DispId id, const char* name, std::vector<ParamInfo> params, VarType result,
                Needs needs, const char* doc = nullptr) {
    CaptureMethod m;
    m.info.id = id;
    m.info.name = name;
    m.info.kind = com::InvokeKind::kMethod;
    m.info.params = std::move(params);
    m.info.result = result;
    // A null doc selects the default, so the DrawPen row gets "方法DrawPen"; any other pointer is
    // used as it stands. The prefix has to be a std::string, since two char pointers cannot be
    // joined with +.
    m.info.doc = doc != nullptr ? doc : std::string("方法") + name;
    // Kept beside info rather than in it, because the type library copies info alone.
    m.needs = needs;
    return m;
}

// A tool method: no parameters, the refusal text as its result.
CaptureMethod Tool(com::DispId id, const char* name) {
    // These arguments are the same for each Tool row, so a method that takes parameters or has
    // another need must be written with M, as DrawCube and Close are.
    return M(id, name, {}, kText, Needs::kOpen);
}

// Rows run in ascending id, and the type library lists its members in the same order. Callers bind
// to the ids through IDispatch, so an id in use must not be renumbered or given to another method.
// The sequence goes from 49 to 51: id 50 has no row, and FindCaptureMethod returns null for it.
std::vector<CaptureMethod> Build() {
    // One-letter names for the need column. The need is only recorded here and not tested by these
    // functions, so code that dispatches by id has to look at needs itself.
    const Needs S = Needs::kOpen;
    const Needs B = Needs::kBoard;
    const Needs N = Needs::kNothing;
    // Used by the rows with ids 4 and 5. M takes its parameters by value, so each row moves from
    // its own copy and rect stays intact for the next.
    const std::vector<ParamInfo> rect = {
        {"Left", kLong}, {"Top", kLong}, {"Right", kLong}, {"Bottom", kLong}};
    return {
        M(1, "DrawPen", {{"Paint", kLong}}, kText, S),
        Tool(2, "DrawLine"),
        Tool(3, "DrawCircle"),
        M(4, "CaptureImageFromPoint", rect, kText, N),
        M(5, "MoveImage", rect, kText, N),
        M(6, "SetColor", {{"Red", kByte}, {"Green", kByte}, {"Blue", kByte}}, kText, S),
        M(7, "SetLineSize", {{"lineWidth", kByte}}, kText, S),
        M(8, "SetFontSize", {{"fontSize", kByte}}, kText, S),
        Tool(9, "DrawRect"),
        Tool(10, "DrawTrue"),
        Tool(11, "DrawFalse"),
        Tool(12, "DrawMyText"),
        Tool(13, "Move"),
        Tool(14, "Erase"),
        Tool(15, "Clear"),
        Tool(16, "Undo"),
        Tool(17, "Redo"),
        Tool(18, "SaveToImage"),
        M(19, "SaveToImageWithPath", {{"path", kText}}, kText, S),
        M(20, "Close", {}, kText, N),
        M(21, "GetState", {}, kByte, N),
        M(22, "SetColorAlpha", {{"turnon", kByte}}, kText, S),
        Tool(23, "Save"),
        M(24, "SaveWithPath", {{"filePath", kText}}, kText, S),
        M(25, "Open", {}, kText, N),
        M(26, "OpenWithPath", {{"filePath", kText}}, kText, N),
        M(27, "SaveToImageWithWeb", {{"webPath", kText}}, kText, S),
        M(28, "SaveWithWeb", {{"webPath", kText}}, kText, S),
        M(29, "OpenImageWithWeb", {{"webPath", kText}}, kText, N),
        M(30, "OpenImage", {}, kText, N),
        M(31, "OpenImageWithPath", {{"imagePath", kText}}, kText, N),
        M(32, "OpenWithWeb", {{"webPath", kText}}, kText, N),
        M(33, "ScreenSpy", {}, kText, N),
        M(34, "WebCapture", {}, kText, N),
        M(35, "SetTail", {{"hasTail", kByte}}, kText, S),
        M(36, "SetTimeSpan", {{"timespan", kLong}}, kText, S),
        M(37, "SetTailLength", {{"taillength", kLong}}, kText, S),
        Tool(38, "SolidDrawPen"),
        M(39, "CaptureImageFromHandle", {{"winHandle", kHandle}}, kText, N),
        M(40, "GetDeskHWND", {}, kHandle, N),
        M(41, "SetParentWnd", {{"ParentWnd", VarType::kRefI8}}, kText, N),
        M(42, "GetMyWnd", {}, kHandle, N),
        M(43, "StepSave", {}, kText, B),
        M(44, "ScrollMove", {{"fvalue", kFloat}}, kNone, N),
        M(45, "SetScale", {{"hscale", kFloat}, {"vscale", kFloat}}, kNone, B),
        M(46, "savePortionBmp", {{"path", kText}, {"width", kLong}, {"height", kLong}}, kNone, B),
        M(47, "loadBmpLarge", {{"w", kFloat}, {"h", kFloat}, {"bLarge", kLong}}, kNone, N),
        M(48, "SetEditingLarge", {{"h", kFloat}, {"v", kFloat}}, kNone, B),
        M(49, "SetEditing", {{"bEdit", kLong}}, kNone, B),
        M(51, "IsDrawing", {}, kText, N),
        M(52, "SetEnable", {{"enable", kLong}}, kNone, B),
        M(53, "SetHide", {{"bHide", kLong}}, kNone, B),
        M(54, "SetTopMost", {{"bTop", kLong}}, kNone, B),
        M(55, "OpenWidthUrl", {{"urlPath", kText}}, kText, N),
        M(56, "OpenWidthPictures", {{"sPicsPath", kText}, {"bPPT", kLong}}, kText, N),
        M(57, "CopyFromClipBoard", {{"Left", kLong}, {"Top", kLong}}, kNone, B),
        M(58, "DrawCube", {{"iType", kLong}}, kText, S),
        M(59, "SetTiMus",
          {{"eMode", kLong},
           {"m_array", VarType::kArray},
           {"bDo", kLong},
           {"bShowRightAnser", kLong},
           {"bShowSolve", kLong},
           {"bShowExplain", kLong},
           {"bShowAnalyInfo", kLong},
           {"bShowRightWrong", kLong}},
          kNone, N),
        M(60, "SaveHandwriting", {{"path", kText}}, kNone, B),
        M(61, "OpenHandwriting", {{"path", kText}}, kNone, N),
        M(62, "InsertImgToScene",
          {{"path", kText}, {"x", kLong}, {"y", kLong}, {"cx", kLong}, {"cy", kLong}}, kNone, B),
        M(63, "SavePoint", {{"pt", VarType::kRefI4Array}, {"num", VarType::kRefI4}}, kNone, B),
        M(64, "GetPoint", {{"pt", VarType::kRefI4Array}, {"num", VarType::kRefI4}}, kNone, B),
        M(65, "ClearImage", {{"bClear", kLong}}, kNone, B),
        M(66, "SetParentHwnd", {{"ParentWnd", VarType::kRefI8}}, kText, N),
        M(67, "EraseSelect", {{"pos", VarType::kI2}}, kNone, B),
        Tool(68, "DrawZNB"),
        M(69, "DoBlankShiTiOver", {}, kNone, B),
        M(70, "ScrollToShiTi", {}, kNone, B),
        M(71, "GetDrawText", {{"sText", kText}, {"rt", VarType::kRefI4Array}}, kNone, B),
        M(72, "OpenWidthChinesePY", {{"lType", kLong}}, kNone, N,
          "方法OpenWidthChinesePY(0:横线格1:田字格2:米字格3:拼音田字格4:拼音米字格5:四线拼音格)"),
        M(73, "SelectPyMode", {{"mode", kLong}}, kNone, B,
          "方法SelectPyMode(0:横线格1:田字格2:米字格3:拼音田字格4:拼音米字格5:四线拼音格)"),
        M(74, "SetWisdomPenPoint", {{"style", VarType::kUI2}, {"ptx", kLong}, {"pty", kLong}},
          kNone, B, "方法SetWisdomPenPoint(接收外部数据，如：智慧笔)"),
        Tool(75, "DrawEllipse"),
        M(76, "DrawPolyGons", {{"iPolyGons", kLong}}, kText, S, "方法DrawPolyGons(画多边形)"),
        M(77, "GetPickedGraphic", {{"serial", kLong}}, kNone, B),
        M(78, "GetSavePicPath", {{"path", kText}}, kNone, B),
        M(79, "HandWritingIsExist", {}, kLong, B, ""),
    };
}

}  // namespace

const std::vector<CaptureMethod>& CaptureEditMethods() {
    // A function-local static is initialised once, on the first call, even if several threads
    // arrive together. It also avoids depending on the order in which static objects of different
    // source files are set up.
    static const std::vector<CaptureMethod> methods = Build();
    return methods;
}

// Scans from the front, so if an id were duplicated the earlier row would win and the later one
// could not be found. The result points into the static table: callers must not free it, and must
// handle null for an unknown id such as 0 or 50.
const CaptureMethod* FindCaptureMethod(com::DispId id) {
    for (const CaptureMethod& m : CaptureEditMethods())
        if (m.info.id == id) return &m;
    return nullptr;
}

std::shared_ptr<const com::TypeLibrary> InkboardTypeLibrary() {
    // The lambda fills a mutable TypeLibrary; the pointer becomes pointer-to-const when stored, so
    // holders share one library and cannot alter it through what they are given.
    static const std::shared_ptr<const com::TypeLibrary> library = [] {
        auto lib = std::make_shared<com::TypeLibrary>();
        lib->name = kInkboardLibName;
        lib->libid = kInkboardLibId;
        lib->version = kInkboardLibVersion;
        lib->help = kInkboardLibHelp;
        com::InterfaceDescription capture;
        capture.name = "ICaptureEdit";
        capture.iid = kCaptureEditIid;
        capture.doc = kCaptureEditInterfaceDoc;
        capture.dual = capture.oleautomation = capture.nonextensible = true;
        // Has to run before the push_back below, which moves from capture.
        for (const CaptureMethod& m : CaptureEditMethods()) capture.members.push_back(m.info);
        lib->interfaces.push_back(std::move(capture));
        com::ClassDescription control;
        control.name = "CaptureEdit";
        control.clsid = kCaptureEditClsid;
        control.doc = kCaptureEditDescription;
        control.creatable = true;
        control.control = true;
        // Refers to the interface by name, so this text must stay equal to capture.name above.
        control.default_interface = "ICaptureEdit";
        lib->classes.push_back(std::move(control));
        return lib;
    }();
    return library;
}

}  // namespace crest::ink
