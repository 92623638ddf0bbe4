// The metabase stand-in: paths, staged writes, types, the tree, and a second
// process on the same store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>

#include "harness/child_process.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"
#include "platform/iis/metabase.h"
#include "platform/registry/store.h"

namespace {

namespace iis = crest::iis;
using iis::MetaObject;
using iis::MetaStatus;
using iis::PropertyValue;

// Gives each test a new registry file that holds just the service object W3SVC, below which the
// tests build their own trees.
class MetabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("CRESTHALL_REGISTRY", dir_.File("registry.db").c_str(), 1);
        crest::registry::ResetStoreForTesting();
        ASSERT_EQ(iis::EnsureMetaObject("IIS://localhost/W3SVC", "IIsWebService"), MetaStatus::kOk);
    }
    void TearDown() override {
        // The failure switch belongs to the whole process. Turning it off here keeps a test that
        // stops halfway from breaking the commits of the next one; -1 means off.
        iis::FailSetInfoAfterForTesting(-1);
        crest::registry::ResetStoreForTesting();
    }
    // Opens a new object on each call, so it shows the stored state and no staged changes. SetUp
    // has made the service, so the result can be dereferenced.
    MetaObject Service() { return *MetaObject::Open("IIS://localhost/W3SVC"); }
    // META_WRITER_BIN has to be set to the helper program, since a std::string cannot be built
    // from a null pointer.
    static std::string Writer() { return std::getenv("META_WRITER_BIN"); }

    crest::harness::TempDir dir_{"metabase"};
};

TEST_F(MetabaseTest, BothSpellingsOfAServicePathReachOneObject) {
    auto site = Service().Create("IIsWebServer", "5");
    ASSERT_TRUE(site);
    ASSERT_EQ(site->SetInfo(), MetaStatus::kOk);
    const auto lower = MetaObject::Open("IIS://localhost/w3svc/5");
    const auto upper = MetaObject::Open("IIS://LOCALHOST/W3SVC/5");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->path(), "W3SVC/5");
    EXPECT_EQ(upper->path(), "W3SVC/5");
    // A slash at the end is ignored, but another host or a backslash gives no object.
    EXPECT_TRUE(MetaObject::Open("W3SVC/5/"));
    EXPECT_FALSE(MetaObject::Open("IIS://otherhost/W3SVC/5"));
    EXPECT_FALSE(MetaObject::Open("IIS://localhost/W3SVC\\5"));
}

TEST_F(MetabaseTest, StagedWritesAreInvisibleUntilTheCommit) {
    auto site = Service().Create("IIsWebServer", "1");
    ASSERT_EQ(site->SetInfo(), MetaStatus::kOk);
    site->Put("ServerComment", PropertyValue(std::string("first")));
    ASSERT_EQ(site->SetInfo(), MetaStatus::kOk);

    site->Put("ServerComment", PropertyValue(std::string("second")));
    EXPECT_EQ(site->GetText("ServerComment"), "second");  // the writer sees its own change
    // A newly opened object reads the store, so it still has the old text while the change is only
    // staged on the other one.
    EXPECT_EQ(MetaObject::Open("W3SVC/1")->GetText("ServerComment"), "first");
    ASSERT_EQ(site->SetInfo(), MetaStatus::kOk);
    EXPECT_EQ(MetaObject::Open("W3SVC/1")->GetText("ServerComment"), "second");

    // A new child exists only once it is stored.
    auto child = site->Create("IIsWebVirtualDir", "Root");
    ASSERT_TRUE(child);
    EXPECT_FALSE(MetaObject::Open("W3SVC/1/Root"));
    EXPECT_TRUE(site->Children().empty());
}

TEST_F(MetabaseTest, ACreateOverAnExistingNameIsRefused) {
    MetaObject service = Service();
    ASSERT_EQ(service.Create("IIsWebServer", "7")->SetInfo(), MetaStatus::kOk);
    MetaStatus status = MetaStatus::kOk;
    // The class differs, but a name can be used only once under a parent, so the stored web server
    // blocks it at once and the status tells why.
    EXPECT_FALSE(service.Create("IIsFtpServer", "7", &status));
    EXPECT_EQ(status, MetaStatus::kExists);
    // Two staged creates of one name: the second commit is refused.
    auto a = service.Create("IIsWebServer", "8");
    auto b = service.Create("IIsWebServer", "8");
    EXPECT_EQ(a->SetInfo(), MetaStatus::kOk);
    // Both creates passed because nothing was stored yet, so the name has to be checked once more
    // at the commit.
    EXPECT_EQ(b->SetInfo(), MetaStatus::kExists);
    // An empty name or one with a separator could not be told apart from other paths, so these are
    // refused before anything is staged.
    for (const char* bad : {"", "a/b", "a\\b"}) {
        EXPECT_FALSE(service.Create("IIsWebServer", bad, &status)) << bad;
        EXPECT_EQ(status, MetaStatus::kInvalidName);
    }
}

TEST_F(MetabaseTest, ChildrenComeInOrderAndGoWithTheirTree) {
    MetaObject service = Service();
    for (const char* key : {"10", "9", "Info", "2"})
        ASSERT_EQ(service.Create(std::string(key) == "Info" ? "IIsWebInfo" : "IIsWebServer", key)
                      ->SetInfo(),
                  MetaStatus::kOk);
    auto root = MetaObject::Open("W3SVC/9")->Create("IIsWebVirtualDir", "Root");
    ASSERT_EQ(root->SetInfo(), MetaStatus::kOk);
    std::vector<std::string> names;
    for (const MetaObject& child : service.Children()) names.push_back(child.name());
    // Children come in the order they were created: "10" before "9" is neither numeric order nor,
    // with "Info" before "2", alphabetical.
    EXPECT_EQ(names, (std::vector<std::string>{"10", "9", "Info", "2"}));

    // Deleting needs the matching class as well as the name, a guard against removing the wrong
    // object. The next line shows that the case of the class is ignored.
    EXPECT_EQ(service.Delete("IIsFtpServer", "9"), MetaStatus::kWrongClass);
    EXPECT_EQ(service.Delete("iiswebserver", "9"), MetaStatus::kOk);
    // Root was stored below the site and goes with it.
    EXPECT_FALSE(MetaObject::Open("W3SVC/9/Root"));
    EXPECT_EQ(service.Delete("IIsWebServer", "9"), MetaStatus::kNotFound);
    EXPECT_EQ(service.Children().size(), 3u);
}

TEST_F(MetabaseTest, KnownPropertiesTakeTheirType) {
    auto dir = Service().Create("IIsWebVirtualDir", "d");
    // Text is turned into the type known for the property: "True" to a boolean, "1" to a number,
    // and a single binding to a list of one.
    EXPECT_EQ(dir->Put("AccessRead", PropertyValue(std::string("True"))), MetaStatus::kOk);
    EXPECT_EQ(dir->Put("AccessWrite", PropertyValue(std::string("False"))), MetaStatus::kOk);
    EXPECT_EQ(dir->Put("LogType", PropertyValue(std::string("1"))), MetaStatus::kOk);
    EXPECT_EQ(dir->Put("ServerBindings", PropertyValue(std::string(":80:"))), MetaStatus::kOk);
    // Refused already by Put, so nothing is staged: the commit below succeeds and the property is
    // absent afterwards.
    EXPECT_EQ(dir->Put("AccessScript", PropertyValue(std::string("maybe"))),
              MetaStatus::kTypeMismatch);
    // The whole text has to be a number; "12x" is not cut to 12.
    EXPECT_EQ(dir->Put("IdleTimeout", PropertyValue(std::string("12x"))),
              MetaStatus::kTypeMismatch);
    EXPECT_EQ(dir->Put("MimeMap", PropertyValue(iis::MimeMap{{".rm", "rm"}, {".da", "da"}})),
              MetaStatus::kOk);
    // A property without a known type keeps the type it was given.
    EXPECT_EQ(dir->Put("Custom", PropertyValue(std::int32_t{3})), MetaStatus::kOk);
    // Sets two properties that are read back below: AppIsolated becomes 0, and AppRoot becomes
    // "/LM/" followed by the object's path.
    ASSERT_EQ(dir->AppCreate(true), MetaStatus::kOk);
    ASSERT_EQ(dir->SetInfo(), MetaStatus::kOk);

    const auto stored = MetaObject::Open("W3SVC/d");
    EXPECT_EQ(stored->Get("AccessRead"), PropertyValue(true));
    // Property names are found regardless of case.
    EXPECT_EQ(stored->Get("accesswrite"), PropertyValue(false));
    EXPECT_EQ(stored->Get("LogType"), PropertyValue(std::int32_t{1}));
    EXPECT_EQ(stored->Get("ServerBindings"), PropertyValue(iis::TextList{":80:"}));
    EXPECT_FALSE(stored->Get("AccessScript"));
    EXPECT_EQ(stored->Get("MimeMap"), PropertyValue(iis::MimeMap{{".rm", "rm"}, {".da", "da"}}));
    EXPECT_EQ(stored->Get("Custom"), PropertyValue(std::int32_t{3}));
    EXPECT_EQ(stored->Get("AppIsolated"), PropertyValue(std::int32_t{0}));
    EXPECT_EQ(stored->GetText("AppRoot"), "/LM/W3SVC/d");
}

TEST_F(MetabaseTest, StartAndStopSetTheServerState) {
    auto site = Service().Create("IIsWebServer", "3");
    EXPECT_EQ(site->Start(), MetaStatus::kNotFound);  // not stored yet
    ASSERT_EQ(site->SetInfo(), MetaStatus::kOk);
    // Start and Stop take effect without a SetInfo, as the newly opened objects below already see
    // the new state.
    EXPECT_EQ(site->Start(), MetaStatus::kOk);
    EXPECT_EQ(MetaObject::Open("W3SVC/3")->Get("ServerState"), PropertyValue(iis::kServerStarted));
    EXPECT_EQ(site->Stop(), MetaStatus::kOk);
    EXPECT_EQ(MetaObject::Open("W3SVC/3")->Get("ServerState"), PropertyValue(iis::kServerStopped));
    // W3SVC is a service and not a server, and only the latter has a state to change.
    EXPECT_EQ(Service().Start(), MetaStatus::kWrongClass);
}

TEST_F(MetabaseTest, AnotherProcessSeesWhatWasCommitted) {
    // The writer inherits the registry path from SetUp's environment variable. It makes the object
    // when it is missing and then stores one property.
    auto run = crest::harness::RunCommand(
        {Writer(), "IIS://LOCALHOST/W3SVC/4", "IIsWebServer", "ServerComment", "from afar"});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(MetaObject::Open("W3SVC/4")->GetText("ServerComment"), "from afar");

    auto site = MetaObject::Open("W3SVC/4");
    site->Put("ServerComment", PropertyValue(std::string("staged here")));
    // The other process commits between the Put and the SetInfo of this one. The commit must add
    // its own change to the store and not write back the object as it was when opened, or "x"
    // would be lost.
    run = crest::harness::RunCommand({Writer(), "W3SVC/4", "IIsWebServer", "Path", "x"});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    ASSERT_EQ(site->SetInfo(), MetaStatus::kOk);
    const auto seen = MetaObject::Open("w3svc/4");
    EXPECT_EQ(seen->GetText("ServerComment"), "staged here");
    EXPECT_EQ(seen->GetText("Path"), "x");
}

TEST_F(MetabaseTest, WritersInSeveralProcessesLoseNothing) {
    constexpr int kEach = 40;
    std::vector<std::unique_ptr<crest::harness::ChildProcess>> writers;
    for (const char* tag : {"a", "b", "c"}) {
        writers.push_back(std::make_unique<crest::harness::ChildProcess>());
        // Start returns while the child is still running, so the three writers and the loop below
        // compete for the store.
        ASSERT_TRUE(writers.back()->Start(
            {Writer(), "--children", "W3SVC", "IIsWebVirtualDir", std::to_string(kEach), tag}, "",
            ""));
    }
    // Meanwhile this process writes too.
    for (int i = 0; i < kEach; ++i)
        ASSERT_EQ(Service().Create("IIsWebVirtualDir", "d" + std::to_string(i))->SetInfo(),
                  MetaStatus::kOk);
    // The exit code is read only after the child has ended; the writer returns 3 for a failed
    // create and 4 for a failed commit.
    for (auto& writer : writers) {
        while (writer->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(writer->exit_code(), 0);
    }
    std::set<std::string> names;
    for (const MetaObject& child : Service().Children()) names.insert(child.name());
    // Three writers and this process made 40 children each under different prefixes, so 160 names
    // are expected. A set is used so that a doubled child cannot hide a lost one.
    EXPECT_EQ(names.size(), 4u * kEach);
    // The writer stores its tag in Path, so "b" here shows that the properties reached the right
    // child.
    EXPECT_EQ(MetaObject::Open("W3SVC/b17")->GetText("Path"), "b");
}

TEST_F(MetabaseTest, AFailedCommitStoresNothing) {
    auto site = Service().Create("IIsWebServer", "6");
    site->Put("ServerComment", PropertyValue(std::string("x")));
    // With 0 the next commit fails at once.
    iis::FailSetInfoAfterForTesting(0);
    EXPECT_EQ(site->SetInfo(), MetaStatus::kStoreFailed);
    iis::FailSetInfoAfterForTesting(-1);
    EXPECT_FALSE(MetaObject::Open("W3SVC/6"));
    // After the failure the object still counts as new, and neither it nor its staged comment has
    // reached the store.
    EXPECT_FALSE(site->stored());
}

}  // namespace
