/*
 * Exercises the COM runtime from registration to event delivery, using a library named by
 * COMTEST_LIB and a command line host named by COMHOST_BIN. The fixture registers the library once
 * for the suite, and the tests then create its objects by name and call them through Variant
 * arguments. Results and failures both come back in values that are tested before use, while
 * events arrive at Recorder sinks. The tests share that one registration, so the test that removes
 * it has to put it back.
 */
#include "platform/com/runtime.h"

#include <gtest/gtest.h>

#include "harness/run_command.h"
#include "platform/registry/registry.h"

namespace {

using namespace crest::com;

// Keeps each event as one line, so a whole sequence can be compared at once: id 100, name Tick and
// arguments 1 and t1 become "100 Tick 1 t1".
class Recorder : public EventSink {
  public:
    void OnEvent(DispId id, const std::string& name, Args& args) override {
        std::string line = std::to_string(id) + " " + name;
        for (auto& a : args) {
            // The text is taken before the write below, so the line shows what the sender passed
            // and not this sink's answer.
            line += " " + a.ToString();
            a.SetRefBool(true);
        }
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

class ComRuntime : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(RegisterServer(std::getenv("COMTEST_LIB")), HResult::kOk);
    }
};

TEST_F(ComRuntime, CreatesByProgIdAndClsidAndCallsWithDefaults) {
    auto by_progid = CreateObject("ComTest.Events");
    ASSERT_TRUE(by_progid) << by_progid.error().text;
    auto by_clsid = CreateObject("{11111111-2222-3333-4444-555555555555}");
    ASSERT_TRUE(by_clsid) << by_clsid.error().text;

    DispatchObject& obj = *by_progid.value();
    // Omitted trailing arguments take their defaults, here "-" and "end". The next call finds the
    // method in lower case too, and Missing keeps the default separator while the third argument
    // is given.
    EXPECT_EQ(Call(obj, "Join", {Variant::String("a")}).value().ToString(), "a-end");
    EXPECT_EQ(Call(obj, "join", {Variant::String("a"), Variant::Missing(), Variant::String("b")})
                  .value()
                  .ToString(),
              "a-b");
    // The elements differ in type and one is a string, yet they add up as numbers: 1 + 2 + 3 = 6.
    EXPECT_EQ(
        Call(obj, "Sum", {Variant::Array({Variant::I1(1), Variant::I2(2), Variant::String("3")})})
            .value()
            .ToInt(),
        6);

    std::int32_t number = 21;
    std::string text = "hi";
    // The variants refer to the two locals, which must outlive the call: 21 comes back as 42 and
    // "hi" as "hi!".
    auto filled = Call(obj, "Fill", {Variant::RefI4(&number), Variant::RefString(&text)});
    ASSERT_TRUE(filled);
    // A true VARIANT_BOOL is -1, not 1.
    EXPECT_EQ(filled.value().ToVariantBool(), -1);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(text, "hi!");

    EXPECT_EQ(GetProperty(obj, "Name").value().ToString(), "initial");
    EXPECT_EQ(PutProperty(obj, "Name", Variant::String("set")), HResult::kOk);
    EXPECT_EQ(GetProperty(obj, "Name").value().ToString(), "set");
}

TEST_F(ComRuntime, ErrorsAreValuesNeverExceptions) {
    auto obj = CreateObject("ComTest.Events");
    ASSERT_TRUE(obj);
    struct Case {
        std::string method;
        Args args;
        HResult code;
    } cases[] = {
        {"Join", {}, HResult::kParamNotOptional},
        {"Fire", {Variant::I4(1), Variant::I4(2)}, HResult::kBadParamCount},
        {"Nope", {}, HResult::kUnknownName},
        {"Throw", {}, HResult::kException},
    };
    for (auto& c : cases) {
        auto r = Call(*obj.value(), c.method, c.args);
        ASSERT_FALSE(r) << c.method;
        EXPECT_EQ(r.error().code, c.code) << c.method;
        EXPECT_FALSE(r.error().text.empty());
    }
    EXPECT_NE(Call(*obj.value(), "Throw").error().text.find("boom"), std::string::npos);
    // An unknown name fails as an invalid class string, whereas a well-formed CLSID without a
    // class gives kClassNotRegistered.
    EXPECT_EQ(CreateObject("No.Such").error().code, HResult::kInvalidClassString);
    EXPECT_EQ(CreateObject("{00000000-0000-0000-0000-000000000000}").error().code,
              HResult::kClassNotRegistered);
}

TEST_F(ComRuntime, EventsReachEverySinkInOrder) {
    auto obj = CreateObject("ComTest.Events");
    ASSERT_TRUE(obj);
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    std::uint32_t c1 = obj.value()->Advise(first);
    obj.value()->Advise(second);
    ASSERT_TRUE(Call(*obj.value(), "Fire", {Variant::I4(3)}));
    std::vector<std::string> expected = {"100 Tick 1 t1", "100 Tick 2 t2", "100 Tick 3 t3"};
    EXPECT_EQ(first->lines, expected);
    EXPECT_EQ(second->lines, expected);

    EXPECT_EQ(obj.value()->Unadvise(c1), HResult::kOk);
    // A connection number is good for one Unadvise; using it again reports kNoConnection.
    EXPECT_EQ(obj.value()->Unadvise(c1), HResult::kNoConnection);
    // A sink may answer through a by-reference argument.
    EXPECT_TRUE(Call(*obj.value(), "Ask").value().ToBool());
    // Still the three ticks: the event raised by Ask did not reach the disconnected sink, so the
    // true answer came from the second one.
    EXPECT_EQ(first->lines.size(), 3u);
}

TEST_F(ComRuntime, RegistrationIsDataAndGoesAway) {
    using namespace crest::registry;
    Key key;
    ASSERT_TRUE(Ok(OpenKey(Root::kClassesRoot,
                           "CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32",
                           Access::kRead, &key)));
    std::string model;
    key.GetString("ThreadingModel", &model);
    EXPECT_EQ(model, "Apartment");
    EXPECT_TRUE(
        Ok(OpenKey(Root::kClassesRoot, "TypeLib\\{11111111-2222-3333-4444-666666666666}\\1.0",
                   Access::kRead, &key)));

    ASSERT_EQ(UnregisterServer(std::getenv("COMTEST_LIB")), HResult::kOk);
    EXPECT_EQ(CreateObject("ComTest.Events").error().code, HResult::kInvalidClassString);
    // A shared entry the library did not own stays.
    EXPECT_TRUE(Ok(OpenKey(Root::kClassesRoot,
                           "Component Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
                           Access::kRead, &key)));
    // Restores the suite's registration for tests that run after this one. The checks since the
    // removal are EXPECTs, so their failure does not skip this step.
    ASSERT_EQ(RegisterServer(std::getenv("COMTEST_LIB")), HResult::kOk);
}

TEST_F(ComRuntime, CommandLineHostCallsAndPrintsEvents) {
    auto run = crest::harness::RunCommand(
        {std::getenv("COMHOST_BIN"), "call", "ComTest.Events", "Fire", "i:2"},
        std::chrono::seconds(30));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // One unbroken match proves the order as well: both events are printed before the result.
    EXPECT_NE(run.output.find("event Tick(1, \"t1\")\nevent Tick(2, \"t2\")\nresult: 2"),
              std::string::npos)
        << run.output;
    auto bad = crest::harness::RunCommand({std::getenv("COMHOST_BIN"), "call", "No.Such", "X"},
                                          std::chrono::seconds(30));
    EXPECT_EQ(bad.exit_code, 1);
}

}  // namespace
