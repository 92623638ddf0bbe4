/*
 * Checks the remembered-login file from two sides: what LoginInfoFile returns, and which bytes and
 * permission bits end up on disk. Each test has a fresh folder, so neither the login file nor the
 * key file exists at the start. A test saves a record or writes raw bytes over the file, then
 * reads back through Read, or through DecodeLoginInfo when the stored field itself matters. The
 * two files have separate paths, so one login file can be paired with different keys.
 */
#include "gatepass/login_info_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "gatepass/md5_helper.h"
#include "harness/files.h"
#include "harness/temp_dir.h"

namespace {

using gatepass::LoginInfoFile;
using gatepass::LoginInfoRecord;

class LoginInfo : public ::testing::Test {
  protected:
    // Declared before file because members are built in this order and file takes both its paths
    // from dir.
    crest::harness::TempDir dir{"gatepass"};
    LoginInfoFile file{dir.File("LoginInfo.dat"), dir.File("gatepass.key")};
    const std::string digest = gatepass::GetPasswordDigest("123456");

    std::string Bytes() { return crest::harness::ReadFile(file.path()); }
    // Returns the nine permission bits, or -1 if stat fails, so a missing file cannot be mistaken
    // for one with mode 0.
    static int Mode(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    }
};

TEST_F(LoginInfo, MissingFileReadsEmptyAndIsCreatedOwnerOnly) {
    EXPECT_EQ(file.Read(), LoginInfoRecord{});
    EXPECT_EQ(Mode(file.path()), 0600);
    EXPECT_EQ(Bytes(), "");
}

TEST_F(LoginInfo, RoundTripSealsTheDigest) {
    LoginInfoRecord record{"teacher01", digest, 1};
    ASSERT_TRUE(file.SaveLoginInfo(record));
    EXPECT_EQ(file.Read(), record);
    EXPECT_EQ(Mode(file.path()), 0600);
    EXPECT_EQ(Mode(file.protector().key_file()), 0600);

    gatepass::LoginInfoFields fields = gatepass::DecodeLoginInfo(Bytes());
    EXPECT_EQ(fields.account_ansi, "teacher01");
    EXPECT_EQ(fields.remember, 1);
    EXPECT_EQ(fields.digest_field.find(digest), std::string::npos) << "digest stored in the clear";
    // Hex writes two characters per sealed byte, so 61 bytes become 122 characters.
    EXPECT_EQ(fields.digest_field.size(), 2u * (1 + 12 + 32 + 16));
    // Layout: u16 length, ANSI account, u16 length, hex field, i16 flag.
    std::string bytes = Bytes();
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x09\x00", 2));
    // For teacher01 this is 2 + 9 + 2 + 122 + 2 = 137 bytes, with both lengths and the flag stored
    // low byte first.
    EXPECT_EQ(bytes.size(), 2 + 9 + 2 + fields.digest_field.size() + 2);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x01\x00", 2));
}

TEST_F(LoginInfo, AccountIsKeptInTheAnsiCodePage) {
    ASSERT_TRUE(file.SaveLoginInfo({"中文", "", 0}));
    // Two bytes per character here, against three each in UTF-8.
    EXPECT_EQ(gatepass::DecodeLoginInfo(Bytes()).account_ansi, "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(file.Read(), (LoginInfoRecord{"中文", "", 0}));
}

TEST_F(LoginInfo, AnotherUsersKeyOrDamageReadsAsNoDigest) {
    ASSERT_TRUE(file.SaveLoginInfo({"teacher01", digest, 1}));
    const std::string written = Bytes();

    // Written under another key: the account is still offered, the password is not.
    LoginInfoFile other(file.path(), dir.File("other.key"));
    // Both objects share the login path and differ in the key path, so this save replaces the
    // record that file wrote.
    ASSERT_TRUE(other.SaveLoginInfo({"teacher01", digest, 1}));
    EXPECT_EQ(file.Read(), (LoginInfoRecord{"teacher01", "", 1}));
    EXPECT_EQ(other.Read(), (LoginInfoRecord{"teacher01", digest, 1}));

    // A flipped hex digit in the sealed field.
    std::string damaged = written;
    // The hex field starts at offset 13, so this hits offset 43. The new character is still a hex
    // digit, which leaves the field well formed and puts only its content wrong.
    std::size_t at = 2 + 9 + 2 + 30;
    damaged[at] = damaged[at] == '0' ? '1' : '0';
    crest::harness::WriteFile(file.path(), damaged);
    EXPECT_EQ(file.Read().PasswordDigest, "");
    EXPECT_EQ(file.Read().Account, "teacher01");

    // A key file that others may read is not trusted.
    crest::harness::WriteFile(file.path(), written);
    ASSERT_EQ(::chmod(file.protector().key_file().c_str(), 0644), 0);
    EXPECT_EQ(file.Read().PasswordDigest, "");
    // ... and the next write replaces it with a new owner-only key.
    ASSERT_TRUE(file.SaveLoginInfo({"teacher01", digest, 1}));
    EXPECT_EQ(Mode(file.protector().key_file()), 0600);
    EXPECT_EQ(file.Read().PasswordDigest, digest);

    // Cut short: what is there is read, the rest is empty.
    crest::harness::WriteFile(file.path(), written.substr(0, 2 + 9 + 2 + 10));
    EXPECT_EQ(file.Read(), (LoginInfoRecord{"teacher01", "", 0}));
    crest::harness::WriteFile(file.path(), std::string("\x09", 1));
    EXPECT_EQ(file.Read(), LoginInfoRecord{});
}

TEST_F(LoginInfo, PlainDigestIsAcceptedAndSealedAtTheNextWrite) {
    // EncodeLoginInfo writes the digest as given, without sealing it.
    crest::harness::WriteFile(file.path(), gatepass::EncodeLoginInfo({"teacher01", digest, 0}));
    LoginInfoRecord read = file.Read();
    EXPECT_EQ(read, (LoginInfoRecord{"teacher01", digest, 0}));
    ASSERT_TRUE(file.SaveLoginInfo(read));
    EXPECT_EQ(Bytes().find(digest), std::string::npos);
    EXPECT_EQ(file.Read(), read);
}

TEST_F(LoginInfo, ShorterRecordAfterLongerReadsBackExactly) {
    // The first record is much longer, so any bytes left over from it would show up behind the
    // second.
    ASSERT_TRUE(file.SaveLoginInfo({"a_very_long_account_name_30chr", digest, 1}));
    ASSERT_TRUE(file.SaveLoginInfo({"ab", "", 0}));
    EXPECT_EQ(file.Read(), (LoginInfoRecord{"ab", "", 0}));
}

TEST_F(LoginInfo, UnwritableFolderFailsAndKeepsTheOldFile) {
    ASSERT_TRUE(file.SaveLoginInfo({"teacher01", digest, 1}));
    // The folder "missing" does not exist, so the save has nowhere to write.
    LoginInfoFile nowhere(dir.File("missing/LoginInfo.dat"), dir.File("gatepass.key"));
    EXPECT_FALSE(nowhere.SaveLoginInfo({"x", digest, 0}));
    EXPECT_EQ(nowhere.Read(), LoginInfoRecord{});
    EXPECT_EQ(file.Read().Account, "teacher01");
}

}  // namespace
