// The card control in a minimal container: created through the component
// runtime, events received on the container's thread.

#include "tallybox/tallybox_ctrl.h"

#include <gtest/gtest.h>

#include "harness/wait_until.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/win/message_loop.h"
#include "tallybox/card_text.h"
#include "tallybox/control_info.h"

namespace {

using namespace std::chrono_literals;
using crest::com::Variant;

// Records the first argument of each event. Notices from the control's polling arrive while Pump
// serves the thread's messages; those of TestNotice arrive within the call itself, as the test of
// it never pumps.
class Container : public crest::com::EventSink {
  public:
    void OnEvent(crest::com::DispId id, const std::string& name, crest::com::Args& args) override {
        flags.push_back(args.at(0).ToInt());
    }
    // Serves the container thread's messages for a while.
    void Pump(std::chrono::milliseconds how_long) {
        // The steady clock keeps the span right when the system time is changed. The loop may
        // overrun by one pass.
        auto end = std::chrono::steady_clock::now() + how_long;
        while (std::chrono::steady_clock::now() < end) {
            crest::win::ProcessPendingMessages();
            std::this_thread::sleep_for(5ms);
        }
    }
    std::vector<int> flags;
};

void WriteCard(const std::string& time, const std::string& user) {
    using namespace crest::registry;
    Key key;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, tallybox::kCardKey, Access::kAll, &key)));
    key.SetString("TallyboxTime", time);
    key.SetString("TallyboxUserID", user);
}

// The 20 ms given to the control is its polling interval, so each 200 ms of pumping leaves room
// for several polls. Without Resend the second card raises no notice, and GetCardInfo still gives
// the first one.
TEST(TallyboxCard, WithoutResendExactlyOneNotice) {
    WriteCard("2026-12-21 10:00", "u42");
    auto container = std::make_shared<Container>();
    auto ctrl = std::make_shared<tallybox::CTallyboxCtrl>(20ms);
    ctrl->Advise(container);
    container->Pump(200ms);
    WriteCard("2026-12-21 10:01", "u43");
    container->Pump(200ms);
    EXPECT_EQ(container->flags, std::vector<int>{1});
    auto info = crest::com::Call(*ctrl, "GetCardInfo", {Variant::I4(3)});
    ASSERT_TRUE(info);
    std::string text = info.value().ToString();
    // The argument 3 puts three characters on each side of the id: 3 + 3 + 3 = 9. The id starts at
    // index 3 and the digits checked below start at index 6.
    ASSERT_EQ(text.size(), 9u);
    EXPECT_EQ(text.substr(3, 3), "u42");
    EXPECT_EQ(text.find_first_not_of("0123456789", 6), std::string::npos);
}

TEST(TallyboxCard, WithResendOneNoticePerPollWhileBothValuesStand) {
    WriteCard("", "u7");
    auto container = std::make_shared<Container>();
    auto ctrl = std::make_shared<tallybox::CTallyboxCtrl>(20ms);
    ctrl->Advise(container);
    ASSERT_EQ(crest::com::PutProperty(*ctrl, "Resend", Variant::Bool(true)),
              crest::com::HResult::kOk);
    // Setting the property marks the control as changed.
    EXPECT_TRUE(ctrl->IsDirty());
    container->Pump(150ms);
    EXPECT_TRUE(container->flags.empty());  // no time stamp, no notice
    WriteCard("t", "u7");
    // Waits for at least three notices within a deadline instead of an exact number, because the
    // number of polls in a given time varies with the load on the machine.
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] {
            container->Pump(10ms);
            return container->flags.size() >= 3;
        },
        5s, 1ms));
    WriteCard("", "u7");
    // Lets notices already under way arrive before the count is taken; after that the empty time
    // must keep the count still.
    container->Pump(100ms);
    std::size_t seen = container->flags.size();
    container->Pump(150ms);
    EXPECT_EQ(container->flags.size(), seen);
}

TEST(TallyboxCard, GetCardInfoLimitsAndTestNoticeToggles) {
    WriteCard("", "");
    auto container = std::make_shared<Container>();
    // With an hour between polls and an empty card, the notices seen here come from TestNotice
    // alone.
    auto ctrl = std::make_shared<tallybox::CTallyboxCtrl>(1h);
    ctrl->Advise(container);
    // An empty id stays empty whatever padding is asked for, so no digits appear on their own.
    for (int n : {-5, 0, 3, 50})
        EXPECT_EQ(crest::com::Call(*ctrl, "GetCardInfo", {Variant::I4(n)}).value().ToString(), "");
    ASSERT_TRUE(crest::com::Call(*ctrl, "TestNotice"));
    std::string id = tallybox::MakeTestId(tallybox::kTestText);
    // The argument is held to 0 through 10: -5 gives the bare id, and 50 adds ten characters on
    // each side, 20 in all.
    EXPECT_EQ(crest::com::Call(*ctrl, "GetCardInfo", {Variant::I4(-5)}).value().ToString(), id);
    EXPECT_EQ(crest::com::Call(*ctrl, "GetCardInfo", {Variant::I4(50)}).value().ToString().size(),
              id.size() + 20);
    // The second call switches the test card off again: it sends 0 where the first sent 1, and the
    // id is empty afterwards.
    ASSERT_TRUE(crest::com::Call(*ctrl, "TestNotice"));
    EXPECT_EQ(container->flags, (std::vector<int>{1, 0}));
    EXPECT_EQ(crest::com::Call(*ctrl, "GetCardInfo", {Variant::I4(2)}).value().ToString(), "");
}

TEST(TallyboxCard, TestIdAndLongIds) {
    // Reversed "CBA9876543210DRACTSETXOBYLLAT": odd positions, then even ones.
    EXPECT_EQ(tallybox::MakeTestId(tallybox::kTestText), "B97531DATEXBLACA86420RCSTOYLT");
    // Positions count from zero: "abcd" reversed is "dcba", whose positions 1 and 3 give "ca" and
    // 0 and 2 give "db".
    EXPECT_EQ(tallybox::MakeTestId("abcd"), "cadb");
    EXPECT_EQ(tallybox::LimitCardId(std::string(200, 'x')).size(), 127u);
}

TEST(TallyboxCard, PropertyBagKeepsResend) {
    auto ctrl = std::make_shared<tallybox::CTallyboxCtrl>(1h);
    crest::com::PropertyBag bag;
    ctrl->Save(&bag);
    // Resend is stored in the bag under the name EnablePureImage, so renaming either side alone
    // would lose the setting in saved containers.
    EXPECT_FALSE(bag.at("EnablePureImage").ToBool());
    ctrl->Load({{"EnablePureImage", Variant::Bool(true)}});
    EXPECT_TRUE(crest::com::GetProperty(*ctrl, "Resend").value().ToBool());
    EXPECT_EQ(ctrl->PropertyVersion(), 0x10000u);
}

TEST(TallyboxCard, RegisteredAndCreatedByProgIdNotMarkedSafeForScripting) {
    // Needs TALLYBOX_LIB in the environment to name the control's library.
    ASSERT_EQ(crest::com::RegisterServer(std::getenv("TALLYBOX_LIB")), crest::com::HResult::kOk);
    auto obj = crest::com::CreateObject(tallybox::kControlProgId);
    ASSERT_TRUE(obj) << obj.error().text;
    // A container can save and load the control's properties only if the created object offers
    // this interface.
    EXPECT_NE(dynamic_cast<crest::com::PersistPropertyBag*>(obj.value().get()), nullptr);
    using namespace crest::registry;
    Key key;
    EXPECT_FALSE(
        Ok(OpenKey(Root::kClassesRoot,
                   std::string("CLSID\\") + tallybox::kControlClsid + "\\Implemented Categories",
                   Access::kRead, &key)));
    // Finding this key under the same class id shows that registration did write its entries, so
    // the absence above is not just a failed registration.
    EXPECT_TRUE(Ok(OpenKey(Root::kClassesRoot,
                           std::string("CLSID\\") + tallybox::kControlClsid + "\\MiscStatus\\1",
                           Access::kRead, &key)));
}

}  // namespace
