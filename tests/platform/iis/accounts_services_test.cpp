// The stand-in's accounts, services and administration commands.

#include <gtest/gtest.h>

#include <cstdlib>

#include "harness/files.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"
#include "platform/iis/accounts.h"
#include "platform/iis/admin.h"
#include "platform/iis/services.h"
#include "platform/iis/settings.h"
#include "platform/registry/registry.h"
#include "platform/registry/store.h"

namespace {

namespace iis = crest::iis;
namespace reg = crest::registry;
using S = iis::AccountStatus;

// Gives each test a registry file of its own in a temporary directory, so accounts and services
// made by one test are not there for the next.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("CRESTHALL_REGISTRY", dir_.File("registry.db").c_str(), 1);
        // The reset follows the change of the path, so that the next access opens the new file
        // rather than going on with a store from an earlier test.
        reg::ResetStoreForTesting();
    }
    // TearDown runs before dir_ is destroyed, so the store is reset while its file still exists.
    void TearDown() override { reg::ResetStoreForTesting(); }
    crest::harness::TempDir dir_{"iis"};
};

using AccountsTest = StoreTest;

TEST_F(AccountsTest, NamesIgnoreCaseAndPasswordsAreOnlyHashed) {
    EXPECT_EQ(iis::AddAccount({"Ftp.User", "s3cret;pw", "c", iis::kFlagScript}), S::kOk);
    // The name differs only in case, so it counts as taken, and the first record with its spelling
    // and password must stay as it was.
    EXPECT_EQ(iis::AddAccount({"FTP.USER", "other", "c", 0}), S::kUserExists);
    EXPECT_TRUE(iis::CheckAccountPassword("ftp.user", "s3cret;pw"));
    // Unlike names, passwords are compared with their case: only the last letter differs here.
    EXPECT_FALSE(iis::CheckAccountPassword("ftp.user", "s3cret;pW"));
    EXPECT_EQ(iis::FindAccount("ftp.user")->name, "Ftp.User");
    // Recent commits may still sit in the write-ahead log and not in the main file, so both are
    // searched for the clear text.
    const std::string bytes = crest::harness::ReadFile(dir_.File("registry.db")) +
                              crest::harness::ReadFile(dir_.File("registry.db-wal"));
    EXPECT_EQ(bytes.find("s3cret;pw"), std::string::npos);

    EXPECT_EQ(iis::SetAccountPassword("FTP.user", "next"), S::kOk);
    EXPECT_TRUE(iis::CheckAccountPassword("ftp.user", "next"));
}

TEST_F(AccountsTest, GroupsAndDeletionGiveTheSystemCodes) {
    ASSERT_EQ(iis::AddAccount({"a", "p", "", 0}), S::kOk);
    // Group and account are both given in another case than stored, which is why the next line,
    // with the usual spelling, finds the membership already there.
    EXPECT_EQ(iis::AddGroupMember("users", "A"), S::kOk);
    EXPECT_EQ(iis::AddGroupMember("Users", "a"), S::kAlreadyMember);
    EXPECT_EQ(iis::AddGroupMember("Guests", "a"), S::kGroupNotFound);
    EXPECT_EQ(iis::AddGroupMember("Users", "nobody-here"), S::kUserNotFound);
    EXPECT_EQ(iis::SetAccountFlags("a", iis::kFlagDisabled), S::kOk);
    EXPECT_EQ(iis::FindAccount("a")->flags, iis::kFlagDisabled);
    EXPECT_EQ(iis::DeleteAccount("a"), S::kOk);
    // The first call removed the record, so a second deletion reports an unknown user and not
    // success.
    EXPECT_EQ(iis::DeleteAccount("a"), S::kUserNotFound);
    // The account was a member since the start of the test, so an empty group shows that deletion
    // takes the membership along.
    EXPECT_TRUE(iis::GroupMembers("Users").empty());
    EXPECT_EQ(iis::AddAccount({"", "p", "", 0}), S::kInvalidParameter);
    // A slash is not allowed in a name, and neither is an empty name.
    EXPECT_EQ(iis::AddAccount({"a/b", "p", "", 0}), S::kInvalidParameter);
}

TEST_F(AccountsTest, MachineAccountsExistAndAreNeverChanged) {
    // Nothing in this test adds root: the account comes from the machine, and its name is taken in
    // any case.
    EXPECT_EQ(iis::AddAccount({"root", "p", "", 0}), S::kUserExists);
    EXPECT_EQ(iis::AddAccount({"Root", "p", "", 0}), S::kUserExists);
    // The answer is "access denied" and not "not found", because machine accounts can be looked up
    // here but not deleted, flagged or put into groups.
    EXPECT_EQ(iis::DeleteAccount("root"), S::kAccessDenied);
    EXPECT_EQ(iis::SetAccountFlags("root", 0), S::kAccessDenied);
    EXPECT_EQ(iis::AddGroupMember("Administrators", "root"), S::kAccessDenied);
    const auto root = iis::FindAccount("ROOT");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->machine);
    EXPECT_FALSE(root->suite_made);
}

using ServicesTest = StoreTest;

TEST_F(ServicesTest, StartAndResumeFollowTheRecord) {
    using St = iis::ServiceStatus;
    // Start and resume outcomes are left at their defaults in this record, which let the start
    // succeed.
    ASSERT_EQ(iis::DefineService({"W3SVC", iis::ServiceState::kStopped}), St::kOk);
    EXPECT_EQ(iis::StartService("w3svc"), St::kOk);
    EXPECT_EQ(iis::FindService("W3svc")->state, iis::ServiceState::kRunning);
    EXPECT_EQ(iis::StartService("W3SVC"), St::kAlreadyRunning);
    // Only a paused service can be resumed; a running one gives this status.
    EXPECT_EQ(iis::ResumeService("W3SVC"), St::kNotActive);

    // The outcome is part of the record: with start set to false the attempt fails, so callers can
    // be tested against a service that does not come up.
    ASSERT_EQ(iis::DefineService({"FtpSvc", iis::ServiceState::kStopped, iis::StartType::kDemand,
                                  /*start=*/false}),
              St::kOk);
    EXPECT_EQ(iis::StartService("ftpsvc"), St::kStartFailed);
    ASSERT_EQ(iis::DefineService({"WAS", iis::ServiceState::kStopped, iis::StartType::kDisabled}),
              St::kOk);
    // The start type is looked at as well as the state, and a disabled service has a status of its
    // own, distinct from a failed start.
    EXPECT_EQ(iis::StartService("was"), St::kDisabled);
    // The same idea for resuming: the service is paused, so the call is allowed, but the record
    // makes it fail.
    ASSERT_EQ(iis::DefineService({"SamSs", iis::ServiceState::kPaused, iis::StartType::kAuto, true,
                                  /*resume=*/false}),
              St::kOk);
    EXPECT_EQ(iis::ResumeService("samss"), St::kStartFailed);
    EXPECT_EQ(iis::StartService("nope"), St::kDoesNotExist);
}

// One command line and its expected exit code: 0 when applied, 1 when the form is not accepted, 2
// when the form is fine but its target is missing.
struct FormCase {
    std::vector<std::string> args;
    int exit_code;
};

class AdminFormTest : public StoreTest, public ::testing::WithParamInterface<FormCase> {
  protected:
    void SetUp() override {
        // The base set-up must come first, or the service would be written to the store that was
        // in use before.
        StoreTest::SetUp();
        // Paused is the state from which "net continue" can succeed, and each case gets the
        // service afresh.
        iis::DefineService({"MSFtpsvc", iis::ServiceState::kPaused});
    }
};

TEST_P(AdminFormTest, OnlyTheToolsFormsAreApplied) {
    EXPECT_EQ(iis::ApplyAdminCommand(GetParam().args).exit_code, GetParam().exit_code);
}

// "start=" and its value have to be two arguments, as with the real sc tool, so the joined
// "start=auto" is refused. Program, verb and service name are accepted in any case.
INSTANTIATE_TEST_SUITE_P(
    Forms, AdminFormTest,
    ::testing::Values(FormCase{{"sc", "config", "msftpsvc", "start=", "auto"}, 0},
                      FormCase{{"SC", "CONFIG", "MSFtpsvc", "start=", "disabled"}, 0},
                      FormCase{{"sc", "config", "missing", "start=", "auto"}, 2},
                      FormCase{{"sc", "config", "MSFtpsvc", "start=auto"}, 1},
                      FormCase{{"sc", "config", "MSFtpsvc", "start=", "sometimes"}, 1},
                      FormCase{{"sc", "delete", "MSFtpsvc"}, 1},
                      FormCase{{"net", "continue", "MSFtpsvc"}, 0},
                      FormCase{{"net", "continue", "MSFtpsvc", "extra"}, 1},
                      FormCase{{"net", "stop", "MSFtpsvc"}, 1}, FormCase{{"sh", "-c", "true"}, 1},
                      FormCase{{}, 1}));

TEST_F(ServicesTest, TheProgramAppliesAFormAndStoresASecretFromItsInput) {
    iis::DefineService({"W3SVC", iis::ServiceState::kPaused});
    // The variable has to name the built administration program. The child inherits
    // CRESTHALL_REGISTRY from SetUp and so works on the same store as this process.
    const char* program = std::getenv("IISADMIN_BIN");
    auto run = crest::harness::RunCommand({program, "net", "continue", "W3SVC"});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(iis::FindService("W3SVC")->state, iis::ServiceState::kRunning);
    EXPECT_EQ(crest::harness::RunCommand({program, "net", "pause", "W3SVC"}).exit_code, 1);

    // The program path is passed as $0 of the shell script, and the secret goes through the pipe,
    // so it is not among the program's arguments.
    run = crest::harness::RunCommand(
        {"/bin/sh", "-c", "printf 'Pw;with spaces \\n' | \"$0\" --set-secret FtpPassword",
         program});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The program must not echo the secret in what it prints.
    EXPECT_EQ(run.output.find("Pw;with"), std::string::npos);
    reg::Key key;
    ASSERT_TRUE(
        reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, iis::kSetupKey, reg::Access::kRead, &key)));
    std::string value;
    EXPECT_TRUE(reg::Ok(key.GetString("FtpPassword", &value)));
    // Only the line end is cut off: the semicolon, the inner spaces and the trailing space belong
    // to the value.
    EXPECT_EQ(value, "Pw;with spaces ");
    EXPECT_EQ(crest::harness::RunCommand({program, "--set-secret", "AdminProgram"}).exit_code, 1);
}

}  // namespace
