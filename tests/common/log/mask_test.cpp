#include "common/log/mask.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char* input;
    const char* expected;
};

class MaskSecretsTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskSecretsTest, MasksSecretValuesOnly) {
    EXPECT_EQ(crest::log::MaskSecrets(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MaskSecretsTest,
    ::testing::Values(
        MaskCase{"GetUser address : http://h/api?token=abc123&id=7",
                 "GetUser address : http://h/api?token=***&id=7"},
        MaskCase{"http://h/x?userID=t1&Token=A%2Bb", "http://h/x?userID=t1&Token=***"},
        MaskCase{"a?access_token=zz#frag", "a?access_token=***#frag"},
        MaskCase{"Login pwd=secret user=t", "Login pwd=*** user=t"},
        MaskCase{R"({"UserID":"t1","Password":"p\"w","x":1})",
                 R"({"UserID":"t1","Password":"***","x":1})"},
        MaskCase{R"({"token" : "abc", "n":2})", R"({"token" : "***", "n":2})"},
        MaskCase{R"({"pwd":12345})", R"({"pwd":***})"},
        MaskCase{R"({"jsonData":"{\"Token\":\"abc\",\"a\":\"b\"}"})",
                 R"({"jsonData":"{\"Token\":\"***\",\"a\":\"b\"}"})"},
        MaskCase{"<Result><Token>abc</Token><Name>n</Name></Result>",
                 "<Result><Token>***</Token><Name>n</Name></Result>"},
        MaskCase{"Authorization: Bearer eyJhbGci.x.y", "Authorization: Bearer ***"},
        MaskCase{"password: hunter2, next", "password: ***, next"},
        MaskCase{"ftp://teacher:s3cret@10.0.0.1:21/a", "ftp://teacher:***@10.0.0.1:21/a"},
        // Names that merely contain a secret word, and empty values, stay.
        MaskCase{"GetTokenByMac address : http://h/?mac=aa",
                 "GetTokenByMac address : http://h/?mac=aa"},
        MaskCase{"CheckToken return : ok", "CheckToken return : ok"},
        MaskCase{"?token=&a=1", "?token=&a=1"},
        MaskCase{"no secrets here, 软件启动！", "no secrets here, 软件启动！"}, MaskCase{"", ""}));

TEST(MaskSecrets, KnowsSecretNames) {
    EXPECT_TRUE(crest::log::IsSecretName("token"));
    EXPECT_TRUE(crest::log::IsSecretName("LoginPwd"));
    EXPECT_TRUE(crest::log::IsSecretName("FTP_PASSWORD"));
    EXPECT_FALSE(crest::log::IsSecretName("tokens"));
    EXPECT_FALSE(crest::log::IsSecretName("user"));
}

// A value registered as secret is masked wherever it stands, also inside the
// texts of a peer that names it differently; a longer value is masked whole.
TEST(MaskSecrets, MasksRegisteredValuesAnywhere) {
    crest::log::AddSecretValue("");
    EXPECT_EQ(crest::log::MaskSecrets("nothing registered here"), "nothing registered here");
    crest::log::AddSecretValue("s3cr");
    crest::log::AddSecretValue("s3cret-ftp");
    EXPECT_EQ(crest::log::MaskSecrets("MT|MT_TeacherStart|a|s3cret-ftp|b s3cr"),
              "MT|MT_TeacherStart|a|***|b ***");
    EXPECT_EQ(crest::log::MaskSecretValues("{\"FTPPassword\":\"x\",\"k\":\"s3cr\"}"),
              "{\"FTPPassword\":\"x\",\"k\":\"***\"}");
}

}  // namespace
