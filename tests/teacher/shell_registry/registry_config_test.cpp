/*
 * Checks the registry helpers against the registry store: texts written with WriteRegString are
 * read back with ReadRegString, and the store is also opened directly where the raw bytes, the
 * value names or the mere existence of a key matter. That direct look is needed because a read
 * gives an empty text for a missing value and may itself create a missing key. The later tests
 * cover the defaults, which are written only where their key is absent, and a root that refuses
 * writes.
 */
#include "shell/registry_config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/store.h"

namespace {

namespace reg = crest::registry;
using lectern::ReadRegString;
using lectern::WriteRegString;

const reg::Root kHklm = reg::Root::kLocalMachine;

// Opens the key for reading only, which creates nothing. ReadRegString would not do for this
// question, as it can create the very key asked about.
bool KeyExists(const char* path) {
    reg::Key key;
    return reg::Ok(reg::OpenKey(kHklm, path, reg::Access::kRead, &key));
}

class RegistryConfig : public ::testing::Test {
  protected:
    // The store outlives a single test, so the tree is removed to let each one start without keys.
    // The result is ignored because the tree may not be there.
    void SetUp() override {
        reg::DeleteTree(kHklm, "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths");
    }
    // Runs even after a failed ASSERT. A root left read-only would make the writes of the
    // following tests fail.
    void TearDown() override { reg::SetReadOnly(kHklm, false); }
};

TEST_F(RegistryConfig, ReadingAMissingKeyCreatesItAndGivesEmpty) {
    EXPECT_FALSE(KeyExists(lectern::kRecordKey));
    // The empty text stands for "not there", while the missing key is created on the way.
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kRecordKey, "Recording"), "");
    EXPECT_TRUE(KeyExists(lectern::kRecordKey));
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kRecordKey, "Recording"), "");
}

TEST_F(RegistryConfig, WrittenTextsReadBack) {
    EXPECT_TRUE(WriteRegString(lectern::kWebServiceKey, "WebServiceIP", "192.168.0.5"));
    EXPECT_TRUE(WriteRegString(lectern::kLecternKey, "ClassName", "Corvel讲课1班"));
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kWebServiceKey, "WebServiceIP"), "192.168.0.5");
    // Names compare without case, as the installer and the update agent spell them.
    EXPECT_EQ(ReadRegString(kHklm, 0,
                            "SOFTWARE\\microsoft\\windows\\currentversion\\app paths\\"
                            "cresthall\\webservice",
                            "webserviceip"),
              "192.168.0.5");
    // A different second argument gives the same text as 0 does.
    EXPECT_EQ(ReadRegString(kHklm, 7, lectern::kLecternKey, "ClassName"), "Corvel讲课1班");
}

TEST_F(RegistryConfig, TextsOf129CharactersReadAnd130DoNot) {
    // The last character takes three bytes in UTF-8 but one unit in UTF-16, so this text of 131
    // bytes shows that the limit counts UTF-16 units.
    std::string fits(128, 'a');
    fits += "讲";  // 129 UTF-16 characters, 260 bytes with the NUL
    ASSERT_TRUE(WriteRegString(lectern::kLoginKey, "LoginPwd", fits));
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kLoginKey, "LoginPwd"), fits);
    // One more character needs 130 * 2 + 2 = 262 bytes. The write still succeeds; it is the read
    // that gives an empty text, not a shortened one.
    ASSERT_TRUE(WriteRegString(lectern::kLoginKey, "LoginPwd", fits + "b"));
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kLoginKey, "LoginPwd"), "");
}

TEST_F(RegistryConfig, AnEmptyWriteIsOneNul) {
    ASSERT_TRUE(WriteRegString(lectern::kVersionKey, "Working", ""));
    reg::Key key;
    ASSERT_EQ(reg::OpenKey(kHklm, lectern::kVersionKey, reg::Access::kRead, &key),
              reg::Status::kSuccess);
    reg::Value value;
    ASSERT_EQ(key.GetValue("Working", &value), reg::Status::kSuccess);
    EXPECT_EQ(value.type, reg::ValueType::kSz);
    // One UTF-16 NUL is two zero bytes, so an empty text is stored as a terminator and not as a
    // value without data.
    EXPECT_EQ(value.data, std::string(2, '\0'));
}

TEST_F(RegistryConfig, ReadsTakeAnyTypeAsUtf16UpToTheNul) {
    reg::Key key;
    ASSERT_EQ(reg::CreateKey(kHklm, lectern::kDoridedKey, reg::Access::kAll, &key),
              reg::Status::kSuccess);
    // Two UTF-16 characters, low byte first. With no terminator the reader has to stop at the end
    // of the data.
    const char raw[] = {'4', 0, '2', 0};  // no NUL, binary type
    ASSERT_EQ(key.SetValue("intCheck", reg::ValueType::kBinary, raw, 4), reg::Status::kSuccess);
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kDoridedKey, "intCheck"), "42");
    // The key exists here and only the value is missing, which also reads as empty.
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kDoridedKey, "missing"), "");
}

TEST_F(RegistryConfig, DefaultsOfBothKeys) {
    lectern::EnsureRegistryDefaults();
    struct Expected {
        const char* key;
        const char* name;
        const char* text;
    };
    const Expected expected[] = {
        {lectern::kBoothsKey, "intCheck", "1"},
        {lectern::kTabletsKey, "intCheck", "0"},
        {lectern::kDoridedKey, "intCheck", ""},
        {lectern::kLoginKey, "ElectBrush", ""},
        {lectern::kLecternKey, "ClassName", "Corvel讲课1班"},
        {lectern::kLecternKey, "FtpPath", "C:\\CRFTP"},
        {lectern::kLecternKey, "FtpPort", "8221"},
        {lectern::kLecternKey, "HttpPort", "8002"},
    };
    // An empty text is also what a missing value gives, so the counts and names checked further
    // down are needed to show what was really written.
    for (const Expected& e : expected)
        EXPECT_EQ(ReadRegString(kHklm, 0, e.key, e.name), e.text) << e.key << " " << e.name;

    // Every subkey and value is there, in the order written.
    reg::Key product;
    ASSERT_EQ(reg::OpenKey(kHklm, lectern::kCresthallKey, reg::Access::kRead, &product),
              reg::Status::kSuccess);
    reg::KeyInfo info;
    ASSERT_EQ(product.QueryInfo(&info), reg::Status::kSuccess);
    // Counts direct children only, not the keys below them.
    EXPECT_EQ(info.subkeys, 8u);
    reg::Key login;
    ASSERT_EQ(reg::OpenKey(kHklm, lectern::kLoginKey, reg::Access::kRead, &login),
              reg::Status::kSuccess);
    std::vector<std::string> names;
    std::string name;
    // The index runs until the store has no value at that position, which ends the loop without
    // asking for the count first.
    for (std::uint32_t i = 0; reg::Ok(login.EnumValue(i, &name)); ++i) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"LoginKind", "LoginMethod", "LoginPwd", "LoginType",
                                               "NotesUserInfo", "UserName", "UserPwd",
                                               "SignalSource", "ElectBrush"}));
    reg::Key program;
    ASSERT_EQ(reg::OpenKey(kHklm, lectern::kLecternKey, reg::Access::kRead, &program),
              reg::Status::kSuccess);
    ASSERT_EQ(program.QueryInfo(&info), reg::Status::kSuccess);
    // Six values, of which the table above compares four.
    EXPECT_EQ(info.values, 6u);
}

TEST_F(RegistryConfig, AnExistingKeyKeepsItsValues) {
    // Writing a single value creates its key, and that is enough for the defaults to count this
    // key as already set up.
    ASSERT_TRUE(WriteRegString(lectern::kLecternKey, "FtpPort", "2121"));
    ASSERT_TRUE(WriteRegString(lectern::kWebServiceKey, "WebServiceIP", "10.1.1.1"));
    lectern::EnsureRegistryDefaults();
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kLecternKey, "FtpPort"), "2121");
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kLecternKey, "HttpPort"), "");  // not filled in
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kWebServiceKey, "WebServiceIP"), "10.1.1.1");
    // Writing WebServiceIP also created the product key above it, so that key's defaults are left
    // out as a whole, even for subkeys that were never written.
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kBoothsKey, "intCheck"), "");
}

TEST_F(RegistryConfig, WithoutWriteAccessWritesFailAndReadsStillWork) {
    // Has to be written before the root becomes read-only, so that there is something left to
    // read.
    ASSERT_TRUE(WriteRegString(lectern::kWebServiceKey, "WebServicePort", "8080"));
    reg::SetReadOnly(kHklm, true);
    EXPECT_FALSE(lectern::CanOpenKeyForWrite(lectern::kCresthallKey));
    EXPECT_FALSE(WriteRegString(lectern::kWebServiceKey, "WebServicePort", "9090"));
    lectern::EnsureRegistryDefaults();  // fails quietly
    // Still the first text: neither the refused write nor the defaults changed it.
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kWebServiceKey, "WebServicePort"), "8080");
    // This key is missing and cannot be created now. The read gives the same empty text as it
    // would with write access, but leaves no key behind.
    EXPECT_EQ(ReadRegString(kHklm, 0, lectern::kRecordKey, "Recording"), "");
    EXPECT_FALSE(KeyExists(lectern::kRecordKey));
    EXPECT_FALSE(KeyExists(lectern::kLecternKey));
}

}  // namespace
