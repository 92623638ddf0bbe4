#include "patchpull/package_signature.h"

#include <gtest/gtest.h>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "signing.h"

namespace patchpull {
namespace {

class PackageSignatureTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(crest::harness::WriteFile(path_, content_)); }

    crest::harness::TempDir dir_;
    std::string path_ = dir_.File("pkg.run");
    std::string content_ = "#!/bin/sh\necho installed\n";
    patchpull_test::SigningKey publisher_;
};

TEST_F(PackageSignatureTest, PublishersSignatureVerifies) {
    EXPECT_TRUE(
        VerifyPackageSignature(path_, publisher_.Sign(content_), publisher_.PublicPem()).ok);
}

TEST_F(PackageSignatureTest, TamperedUnsignedOrForeignPackagesAreRefused) {
    patchpull_test::SigningKey stranger;
    const std::string good = publisher_.Sign(content_);
    std::string flipped = good;
    flipped[10] ^= 1;
    struct Case {
        const char* what;
        std::string signature;
        std::string key;
    } cases[] = {
        {"signed by someone else", stranger.Sign(content_), publisher_.PublicPem()},
        {"signature altered", flipped, publisher_.PublicPem()},
        {"no signature", "", publisher_.PublicPem()},
        {"short signature", good.substr(0, 63), publisher_.PublicPem()},
        {"no key configured", good, ""},
        {"key is no PEM", good, "not a key"},
    };
    for (const Case& c : cases) {
        const SignatureCheck check = VerifyPackageSignature(path_, c.signature, c.key);
        EXPECT_FALSE(check.ok) << c.what;
        EXPECT_FALSE(check.reason.empty()) << c.what;
    }
    ASSERT_TRUE(crest::harness::WriteFile(path_, content_ + "rm -rf ~\n"));
    EXPECT_FALSE(VerifyPackageSignature(path_, good, publisher_.PublicPem()).ok) << "file altered";
    EXPECT_FALSE(VerifyPackageSignature(dir_.File("missing"), good, publisher_.PublicPem()).ok);
}

}  // namespace
}  // namespace patchpull
