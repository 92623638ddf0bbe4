// The control's data: its interface table, the session's geometry, the
// question records and the safety answers.

#include <gtest/gtest.h>

#include <set>

#include "drawing/control/capture_identity.h"
#include "drawing/control/capture_interface.h"
#include "drawing/control/capture_registration.h"
#include "drawing/control/session_geometry.h"
#include "drawing/control/timu_records.h"

namespace crest::ink {
namespace {

using com::HResult;
using com::Variant;
using com::VarType;

// The table is checked as a whole first, then by sample. Identifiers 1 to 49 and 51 to 79 make 49
// + 29 = 78 methods, in the order of the table. Callers bind to these numbers, so inserting or
// reordering a method shifts the identifiers and fails here.
TEST(CaptureInterface, DispatchIdentifiersRunOneToSeventyNineWithoutFiftyInDeclarationOrder) {
    const auto& methods = CaptureEditMethods();
    ASSERT_EQ(methods.size(), 78u);
    com::DispId expected = 1;
    std::set<std::string> names;
    for (const CaptureMethod& m : methods) {
        // Steps over the gap: after 49 the next identifier expected is 51.
        if (expected == 50) ++expected;
        EXPECT_EQ(m.info.id, expected) << m.info.name;
        ++expected;
        // insert reports false in second when the name is already in the set, so a duplicate name
        // fails here.
        EXPECT_TRUE(names.insert(m.info.name).second) << m.info.name;
    }
    EXPECT_EQ(FindCaptureMethod(50), nullptr);

    // Samples covering all three needs used here, kNothing, kOpen and kBoard, along with the
    // documentation text, which has to match character for character.
    struct Case {
        com::DispId id;
        const char* name;
        Needs needs;
        const char* doc;
    } cases[] = {
        {1, "DrawPen", Needs::kOpen, "方法DrawPen"},
        {4, "CaptureImageFromPoint", Needs::kNothing, "方法CaptureImageFromPoint"},
        {43, "StepSave", Needs::kBoard, "方法StepSave"},
        {46, "savePortionBmp", Needs::kBoard, "方法savePortionBmp"},
        {72, "OpenWidthChinesePY", Needs::kNothing,
         "方法OpenWidthChinesePY(0:横线格1:田字格2:米字格3:拼音田字格4:拼音米字格5:四线拼音格)"},
        {74, "SetWisdomPenPoint", Needs::kBoard, "方法SetWisdomPenPoint(接收外部数据，如：智慧笔)"},
        {76, "DrawPolyGons", Needs::kOpen, "方法DrawPolyGons(画多边形)"},
        {79, "HandWritingIsExist", Needs::kBoard, ""},
    };
    for (const Case& c : cases) {
        const CaptureMethod* m = FindCaptureMethod(c.id);
        // Stops the test on a missing method, since the pointer is dereferenced right after.
        ASSERT_NE(m, nullptr) << c.id;
        EXPECT_EQ(m->info.name, c.name);
        EXPECT_EQ(m->needs, c.needs) << c.name;
        EXPECT_EQ(m->info.doc, c.doc);
    }
}

TEST(CaptureInterface, HandlesCrossAsSixtyFourBitsAndPointersAsArraysOfTheCaller) {
    // The parameter index counts from 0. An index past the end makes at() throw, but the
    // identifier must exist because the lookup's result is not checked.
    auto param = [](com::DispId id, std::size_t i) {
        return FindCaptureMethod(id)->info.params.at(i).type;
    };
    // A window handle needs 64 bits in a 64-bit process, so I8 is expected wherever one crosses,
    // by reference, by value or as a result. A 32-bit type could cut it off.
    EXPECT_EQ(param(66, 0), VarType::kRefI8);                     // SetParentHwnd
    EXPECT_EQ(param(41, 0), VarType::kRefI8);                     // SetParentWnd
    EXPECT_EQ(param(39, 0), VarType::kI8);                        // CaptureImageFromHandle
    EXPECT_EQ(FindCaptureMethod(42)->info.result, VarType::kI8);  // GetMyWnd
    EXPECT_EQ(FindCaptureMethod(40)->info.result, VarType::kI8);  // GetDeskHWND
    EXPECT_EQ(param(63, 0), VarType::kRefI4Array);
    EXPECT_EQ(param(64, 1), VarType::kRefI4);
    EXPECT_EQ(param(71, 1), VarType::kRefI4Array);
    EXPECT_EQ(param(59, 1), VarType::kArray);
    EXPECT_EQ(param(6, 0), VarType::kUI1);

    const auto lib = InkboardTypeLibrary();
    ASSERT_EQ(lib->interfaces.size(), 1u);
    EXPECT_EQ(lib->interfaces[0].iid, kCaptureEditIid);
    EXPECT_TRUE(lib->interfaces[0].dual && lib->interfaces[0].nonextensible);
    ASSERT_EQ(lib->classes.size(), 1u);
    EXPECT_TRUE(lib->classes[0].control);
    EXPECT_EQ(lib->classes[0].event_source, "");
}

// The left and top edges may not be negative, and right and bottom may not lie before them. Equal
// edges are allowed, so the all-zero rectangle is valid, while {5, 5, 5, 4} fails only because its
// bottom is above its top.
TEST(SessionGeometry, RectangleChecks) {
    struct Case {
        SessionRect r;
        bool valid;
    } cases[] = {
        {{10, 10, 5, 20}, false}, {{0, 0, 0, 0}, true},  {{-1, 0, 5, 5}, false},
        {{0, -1, 5, 5}, false},   {{5, 5, 5, 4}, false}, {{100, 60, 1840, 1020}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidCaptureRect(c.r), c.valid)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}

TEST(SessionGeometry, CutCentreAndScrollBars) {
    // The input holds edges and the result a position with a size. The width 3000 - 100 = 2900 is
    // cut to the background's 1740 and the height 1940 to 960; the position stays. The smaller
    // rectangle below keeps its own 300 x 240.
    EXPECT_EQ(CutToBackground({100, 60, 3000, 2000}, 1740, 960), (Placement{100, 60, 1740, 960}));
    EXPECT_EQ(CutToBackground({100, 60, 400, 300}, 1740, 960), (Placement{100, 60, 300, 240}));
    // What is shown is centred; the whole board, for the two openers that centre it.
    EXPECT_EQ(CentreBoard(Centring::kShown, 1920, 1080, 800, 600), (Placement{560, 240, 800, 600}));
    // kShown cuts the board to the screen before centring, so an oversized one starts at 0, 0.
    // kWhole centres the full size: (1920 - 2400) / 2 = -240 and (1080 - 1500) / 2 = -210, with
    // the placed size still that of the screen.
    EXPECT_EQ(CentreBoard(Centring::kShown, 1920, 1080, 2400, 1500), (Placement{0, 0, 1920, 1080}));
    EXPECT_EQ(CentreBoard(Centring::kWhole, 1920, 1080, 2400, 1500),
              (Placement{-240, -210, 1920, 1080}));

    ScrollBarsIn in;
    in.windowWidth = 1920;
    in.windowHeight = 1080;
    in.backgroundWidth = 2400;
    in.backgroundHeight = 1500;
    in.horizontalBarHeight = 17;
    in.verticalBarWidth = 17;
    // A bar's range is the hidden part in steps of ten pixels: (2400 - 1920) / 10 = 48 and (1500 -
    // 1080) / 10 = 42. The window grows by each bar's 17 pixels, to 1937 x 1097, so the bars do
    // not cover the content.
    EXPECT_EQ(SizeScrollBars(in), (ScrollBarsOut{true, true, 48, 42, 1937, 1097}));
    // Sized again, the bars it has are taken off first: nothing grows.
    in.windowWidth = 1937;
    in.windowHeight = 1097;
    // With both flags set, 17 is taken off each side first, giving 1920 x 1080 again and so the
    // same result as before.
    in.hadHorizontal = in.hadVertical = true;
    EXPECT_EQ(SizeScrollBars(in), (ScrollBarsOut{true, true, 48, 42, 1937, 1097}));
    in = ScrollBarsIn{800, 600, false, false, 17, 17, 800, 600};
    // A background exactly as large as the window hides nothing and gets no bars.
    EXPECT_EQ(SizeScrollBars(in), (ScrollBarsOut{false, false, 0, 0, 800, 600}));
}

TEST(TimuRecords, RecordsRoundTripAndWhatIsNoRecordIsLeftOut) {
    TIMU q;
    q.nIndex = 2;
    q.nType = 1;
    q.strContent = "题[blank]1[\\blank]";
    q.arrOptions = {"A", "B"};
    q.arrSelected = {1};
    q.fRightRate = 0.5f;
    q.arrRightWrong = {1, 0};
    // Two real records surround three entries that are none: a null, an array too short for a
    // record and an empty value.
    const Variant list =
        Variant::Array({TimuToRecord(q), Variant::Null(), Variant::Array({Variant::I4(1)}),
                        Variant::Empty(), TimuToRecord(q)});
    std::vector<std::size_t> skipped;
    const std::vector<TIMU> got = TimusFromRecords(list, &skipped);
    ASSERT_EQ(got.size(), 2u);
    // Only the malformed array at position 2 is reported, by its place in the incoming list. The
    // null at 1 and the empty value at 3 are dropped without being listed.
    EXPECT_EQ(skipped, std::vector<std::size_t>{2});
    EXPECT_EQ(got[0].strContent, q.strContent);
    EXPECT_EQ(got[0].arrOptions, q.arrOptions);
    EXPECT_EQ(got[0].arrSelected, q.arrSelected);
    EXPECT_FLOAT_EQ(got[0].fRightRate, 0.5f);
    // The second result comes from the last entry, so it shows that reading goes on correctly
    // after the dropped ones.
    EXPECT_EQ(got[1].arrRightWrong, q.arrRightWrong);
}

// Supplies only the control's interface list and leaves the lookup through Answers to the base
// class, so the safety object can be tested without creating a control.
class AnsweredList : public com::Interfaces {
  public:
    const std::vector<com::InterfaceName>& AnsweredInterfaces() const override {
        return CaptureEditInterfaces();
    }
};

TEST(CaptureSafety, DeclaresNothingSafeAndRefusesToBeMadeSo) {
    AnsweredList answers;
    CaptureEditSafety safety(answers);
    // Both start at 9, a value the call should overwrite, so that the zeros below are known to be
    // written by Get.
    std::uint32_t supported = 9, enabled = 9;
    // An interface outside the control's list is refused with kNoInterface, while a missing output
    // pointer for a listed one gives kFail.
    EXPECT_EQ(safety.Get(com::kIidIPersistPropertyBag, &supported, &enabled),
              HResult::kNoInterface);
    EXPECT_EQ(safety.Get(com::kIidIDispatch, nullptr, &enabled), HResult::kFail);
    EXPECT_EQ(safety.Get(com::kIidIDispatch, &supported, &enabled), HResult::kOk);
    EXPECT_EQ(supported, 0u);
    EXPECT_EQ(enabled, 0u);
    // The second argument selects options and the third gives their new values. Switching option 1
    // on is refused, but switching it off succeeds because it is already off.
    EXPECT_EQ(safety.Set(com::kIidIDispatch, 1, 1), HResult::kFail);
    EXPECT_EQ(safety.Set(com::kIidIDispatch, 1, 0), HResult::kOk);
    EXPECT_EQ(safety.Set(com::kIidIPersistPropertyBag, 0, 0), HResult::kNoInterface);
    // Reads the state back to show that neither Set call on this interface changed it.
    safety.Get(com::kIidIDispatch, &supported, &enabled);
    EXPECT_EQ(enabled, 0u);
    EXPECT_EQ(answers.AnsweredInterfaces().front().name, "ICaptureEdit");
    EXPECT_EQ(answers.AnsweredInterfaces().size(), 22u);
    EXPECT_TRUE(answers.Answers("{cf9edd20-5ea8-41f6-9ed3-295553c04f27}"));
}

}  // namespace
}  // namespace crest::ink
