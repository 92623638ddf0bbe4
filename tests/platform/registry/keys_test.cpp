/*
 * The rules for registry keys are checked through the public calls: creating, opening, enumerating
 * and deleting keys, and the status each misuse gives. The fixture empties and recreates one base
 * key in the current user's root before each test, and most tests work through relative paths
 * below it, so they don't see each other's keys. Tests that touch the machine-wide roots clean up
 * after themselves or change nothing there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/store.h"

namespace reg = crest::registry;
using reg::Access;
using reg::Key;
using reg::Root;
using reg::Status;

namespace {

constexpr const char* kBase = "Software\\KeysTest";

class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The status is ignored on purpose: on a first run there is nothing to delete, and
        // kFileNotFound is fine.
        reg::DeleteTree(Root::kCurrentUser, kBase);
        ASSERT_EQ(reg::CreateKey(Root::kCurrentUser, kBase, Access::kAll, &base_),
                  Status::kSuccess);
    }
    std::vector<std::string> Subkeys(const Key& key) {
        std::vector<std::string> names;
        std::string name;
        // Indexes run from 0 without gaps until EnumKey gives a status that isn't a success, which
        // for an intact key is kNoMoreItems.
        for (std::uint32_t i = 0; reg::Ok(key.EnumKey(i, &name)); ++i) names.push_back(name);
        return names;
    }
    Key base_;
};

TEST_F(KeysTest, CreateMakesMissingParentsAndReportsDisposition) {
    Key key;
    reg::Disposition disposition{};
    ASSERT_EQ(reg::CreateKey(base_, "A\\B\\C", Access::kAll, &key, &disposition), Status::kSuccess);
    EXPECT_EQ(disposition, reg::Disposition::kCreatedNewKey);
    // The same path in another case finds the key made above, so nothing new is created.
    ASSERT_EQ(reg::CreateKey(base_, "a\\b\\c", Access::kAll, &key, &disposition), Status::kSuccess);
    EXPECT_EQ(disposition, reg::Disposition::kOpenedExistingKey);

    Key opened;
    EXPECT_EQ(reg::OpenKey(Root::kCurrentUser, "SOFTWARE\\keystest\\A\\b", Access::kRead, &opened),
              Status::kSuccess);
    EXPECT_EQ(reg::OpenKey(base_, "A\\Missing", Access::kRead, &opened), Status::kFileNotFound);
    // The variable held an open key from the call before; a failed open leaves it closed instead
    // of keeping the old one.
    EXPECT_FALSE(opened.is_open());
}

TEST_F(KeysTest, NamesKeepTheirFirstCaseAndEnumerateInNameOrder) {
    Key key;
    // Five names make four keys: "ALPHA" opens the existing "Alpha", whose first spelling stays.
    for (const char* name : {"zeta", "Alpha", "beta", "ALPHA", "Ünïcode"})
        ASSERT_EQ(reg::CreateKey(base_, name, Access::kAll, &key), Status::kSuccess);
    EXPECT_EQ(Subkeys(base_), (std::vector<std::string>{"Alpha", "beta", "zeta", "Ünïcode"}));
    // Non-ASCII letters compare without case too.
    EXPECT_EQ(reg::OpenKey(base_, "üNÏCODE", Access::kRead, &key), Status::kSuccess);
    std::string name;
    // Four keys have the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(base_.EnumKey(4, &name), Status::kNoMoreItems);
}

TEST_F(KeysTest, EmptySubkeyOpensTheParentAndRootsOpenThemselves) {
    Key same;
    // An empty subkey gives a second handle to the same key, so a value written through one is
    // read through the other.
    ASSERT_EQ(reg::OpenKey(base_, "", Access::kAll, &same), Status::kSuccess);
    ASSERT_EQ(same.SetString("v", "x"), Status::kSuccess);
    std::string text;
    EXPECT_EQ(base_.GetString("v", &text), Status::kSuccess);
    EXPECT_EQ(text, "x");
    Key root;
    EXPECT_EQ(reg::OpenKey(Root::kLocalMachine, "", Access::kRead, &root), Status::kSuccess);
    EXPECT_EQ(reg::DeleteKey(Root::kLocalMachine, ""), Status::kAccessDenied);
}

TEST_F(KeysTest, DeleteKeyRefusesAKeyWithSubkeysAndDeleteTreeTakesAll) {
    Key key;
    ASSERT_EQ(reg::CreateKey(base_, "T\\U\\V", Access::kAll, &key), Status::kSuccess);
    ASSERT_EQ(key.SetDword("n", 1), Status::kSuccess);
    // T still holds U, so it is refused. The next call removes only V and leaves T\\U in place,
    // which is why repeating it gives kFileNotFound.
    EXPECT_EQ(reg::DeleteKey(base_, "T"), Status::kAccessDenied);
    EXPECT_EQ(reg::DeleteKey(base_, "T\\U\\V"), Status::kSuccess);
    EXPECT_EQ(reg::DeleteKey(base_, "T\\U\\V"), Status::kFileNotFound);
    ASSERT_EQ(reg::CreateKey(base_, "T\\U\\V", Access::kAll, &key), Status::kSuccess);
    EXPECT_EQ(reg::DeleteTree(base_, "T"), Status::kSuccess);
    EXPECT_EQ(reg::OpenKey(base_, "T", Access::kRead, &key), Status::kFileNotFound);
    EXPECT_EQ(reg::DeleteTree(base_, "T"), Status::kFileNotFound);
}

TEST_F(KeysTest, DeleteTreeWithoutSubkeyEmptiesTheKeyButKeepsIt) {
    Key key;
    ASSERT_EQ(reg::CreateKey(base_, "X\\Y", Access::kAll, &key), Status::kSuccess);
    ASSERT_EQ(base_.SetString("v", "1"), Status::kSuccess);
    // With an empty subkey the subkeys and values go but the key itself stays, so base_ remains
    // usable and the path still opens.
    ASSERT_EQ(reg::DeleteTree(base_, ""), Status::kSuccess);
    reg::KeyInfo info;
    ASSERT_EQ(base_.QueryInfo(&info), Status::kSuccess);
    EXPECT_EQ(info.subkeys, 0u);
    EXPECT_EQ(info.values, 0u);
    EXPECT_EQ(reg::OpenKey(Root::kCurrentUser, kBase, Access::kRead, &key), Status::kSuccess);
}

TEST_F(KeysTest, AnOpenKeyThatIsDeletedReportsKeyDeleted) {
    Key key;
    ASSERT_EQ(reg::CreateKey(base_, "Gone", Access::kAll, &key), Status::kSuccess);
    ASSERT_EQ(reg::DeleteKey(base_, "Gone"), Status::kSuccess);
    // The handle is still open, so the status is kKeyDeleted and not kInvalidHandle, which is for
    // handles that were never opened.
    EXPECT_EQ(key.SetString("v", "x"), Status::kKeyDeleted);
    std::string text;
    EXPECT_EQ(key.GetString("v", &text), Status::kKeyDeleted);
    Key child;
    EXPECT_EQ(reg::CreateKey(key, "Child", Access::kAll, &child), Status::kKeyDeleted);
    // A new key of the same name is another key.
    ASSERT_EQ(reg::CreateKey(base_, "Gone", Access::kAll, &child), Status::kSuccess);
    // The old handle stays tied to the deleted key and doesn't move over to the new one, although
    // the path is the same.
    EXPECT_EQ(key.SetString("v", "x"), Status::kKeyDeleted);
}

TEST_F(KeysTest, ClassesRootIsLocalMachineSoftwareClasses) {
    Key key;
    ASSERT_EQ(reg::CreateKey(Root::kClassesRoot, "Vistrel.Test", Access::kAll, &key),
              Status::kSuccess);
    ASSERT_EQ(key.SetString("URL Protocol", "/opt/booth"), Status::kSuccess);
    Key same;
    // The key made under the classes root is opened here by its machine-wide path, which shows
    // that both lead to one key and not to a copy.
    ASSERT_EQ(
        reg::OpenKey(Root::kLocalMachine, "SOFTWARE\\Classes\\Vistrel.Test", Access::kRead, &same),
        Status::kSuccess);
    std::string text;
    EXPECT_EQ(same.GetString("url protocol", &text), Status::kSuccess);
    EXPECT_EQ(text, "/opt/booth");
    // The refusal must leave the tree whole: the next call still has to find the test key in order
    // to remove it.
    EXPECT_EQ(reg::DeleteTree(Root::kLocalMachine, "SOFTWARE"), Status::kAccessDenied);
    EXPECT_EQ(reg::DeleteTree(Root::kClassesRoot, "Vistrel.Test"), Status::kSuccess);
}

TEST_F(KeysTest, BadHandlesAndOverlongNames) {
    Key closed;
    Key out;
    EXPECT_EQ(reg::OpenKey(closed, "x", Access::kRead, &out), Status::kInvalidHandle);
    EXPECT_EQ(closed.SetString("v", "x"), Status::kInvalidHandle);
    // The longest name for one key is 255 characters; 256 are refused before anything is made.
    EXPECT_EQ(reg::CreateKey(base_, std::string(256, 'k'), Access::kAll, &out),
              Status::kInvalidParameter);
    EXPECT_EQ(reg::CreateKey(base_, std::string(255, 'k'), Access::kAll, &out), Status::kSuccess);
}

TEST(RootNames, OnlyTheFullNamesSpelledExactly) {
    EXPECT_EQ(reg::RootFromName("HKEY_LOCAL_MACHINE"), Root::kLocalMachine);
    EXPECT_EQ(reg::RootFromName("HKEY_DYN_DATA"), Root::kDynData);
    // Names are compared with their case here, unlike key names, and short forms such as "HKLM"
    // aren't known.
    EXPECT_EQ(reg::RootFromName("hkey_local_machine"), std::nullopt);
    EXPECT_EQ(reg::RootFromName("HKLM"), std::nullopt);
}

}  // namespace
