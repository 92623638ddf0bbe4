// The protected form of the login pass phrase and its check.
#include <gtest/gtest.h>

#include "common/passphrase/pass_phrase.h"

namespace crest::passphrase {
namespace {

constexpr int kFast = 1000;  // iterations that keep the test quick

TEST(PassPhraseTest, TheProtectedFormMatchesItsPhraseAloneAndHidesIt) {
    const std::string stored = ProtectPassPhrase("Kou1ing", kFast);
    ASSERT_TRUE(IsProtectedForm(stored)) << stored;
    EXPECT_EQ(stored.find("Kou1ing"), std::string::npos);
    EXPECT_TRUE(PassPhraseMatches(stored, "Kou1ing"));
    for (const char* other : {"kou1ing", "Kou1in", "Kou1ingx", ""})
        EXPECT_FALSE(PassPhraseMatches(stored, other)) << other;
    // A fresh salt each time: the same phrase never gives the same text.
    EXPECT_NE(ProtectPassPhrase("Kou1ing", kFast), stored);
}

TEST(PassPhraseTest, AValueSetByHandIsComparedAsItStandsAndBrokenFormsMatchNothing) {
    EXPECT_TRUE(PassPhraseMatches("口令1", "口令1"));
    EXPECT_FALSE(PassPhraseMatches("口令1", "口令2"));
    EXPECT_FALSE(PassPhraseMatches("", ""));
    const std::string good = ProtectPassPhrase("a", kFast);
    const std::string hash = good.substr(good.rfind('$') + 1);
    for (const std::string& broken :
         {std::string("pbkdf2-sha256$"), std::string("pbkdf2-sha256$1000$zz$") + hash,
          std::string("pbkdf2-sha256$0$00$") + hash,
          std::string("pbkdf2-sha256$99999999$00$") + hash, good.substr(0, good.size() - 2),
          good + "00"})
        EXPECT_FALSE(PassPhraseMatches(broken, "a")) << broken;
}

}  // namespace
}  // namespace crest::passphrase
