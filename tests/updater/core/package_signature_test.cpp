/*
 * Tests that a package passes only with the publisher's signature over the exact bytes that were
 * sealed. Verify seals the file at path_ and hands the sealed copy's descriptor and size, not the
 * path, to VerifyPackageSignature. Each test gets a new fixture with its own folder, package file
 * and key pair, so it may overwrite the file freely. Two tests look at sealing itself: what the
 * copy keeps, and which files are refused.
 */
#include "patchpull/package_signature.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "patchpull/sealed_package.h"
#include "signing.h"

namespace patchpull {
namespace {

class PackageSignatureTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(crest::harness::WriteFile(path_, content_)); }

    // A failed seal comes back as a failed check carrying the sealing error, so callers see one
    // kind of result for both steps.
    SignatureCheck Verify(const std::string& signature, const std::string& key) {
        std::string error;
        auto package = SealedPackage::Seal(path_, "pkg.run", &error);
        if (!package) return {false, error};
        return VerifyPackageSignature(package->fd(), package->size(), signature, key);
    }

    crest::harness::TempDir dir_;
    // Initialised from dir_, which must therefore stay declared above it.
    std::string path_ = dir_.File("pkg.run");
    std::string content_ = "#!/bin/sh\necho installed\n";
    patchpull_test::SigningKey publisher_;
};

TEST_F(PackageSignatureTest, PublishersSignatureVerifies) {
    EXPECT_TRUE(Verify(publisher_.Sign(content_), publisher_.PublicPem()).ok);
}

TEST_F(PackageSignatureTest, TamperedUnsignedOrForeignPackagesAreRefused) {
    patchpull_test::SigningKey stranger;
    const std::string good = publisher_.Sign(content_);
    std::string flipped = good;
    // Flipping one bit keeps the length at 64, so this case differs from the short signature
    // below.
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
        const SignatureCheck check = Verify(c.signature, c.key);
        EXPECT_FALSE(check.ok) << c.what;
        EXPECT_FALSE(check.reason.empty()) << c.what;
    }
    ASSERT_TRUE(crest::harness::WriteFile(path_, content_ + "rm -rf ~\n"));
    EXPECT_FALSE(Verify(good, publisher_.PublicPem()).ok) << "file altered";
    ASSERT_TRUE(crest::harness::WriteFile(path_, ""));
    // The signature over zero bytes is a genuine one, so it is the empty package that has to be
    // refused.
    EXPECT_FALSE(Verify(publisher_.Sign(""), publisher_.PublicPem()).ok) << "empty package";
}

// The sealed copy keeps the checked bytes whatever happens to the file, and
// no writer, root included, can change it.
TEST_F(PackageSignatureTest, SealedCopyKeepsTheCheckedBytes) {
    std::string error;
    auto package = SealedPackage::Seal(path_, "pkg.run", &error);
    ASSERT_TRUE(package) << error;
    ASSERT_TRUE(crest::harness::WriteFile(path_, "#!/bin/sh\necho swapped\n"));
    EXPECT_EQ(crest::harness::ReadFile(package->RunPath()), content_);
    EXPECT_EQ(::write(package->fd(), "x", 1), -1);
    const int writable = ::open(package->RunPath().c_str(), O_WRONLY);
    // Opening for writing may be refused or may succeed; if it succeeds, the write itself must
    // fail.
    if (writable >= 0) {
        EXPECT_EQ(::write(writable, "x", 1), -1);
        ::close(writable);
    }
    EXPECT_EQ(crest::harness::ReadFile(package->RunPath()), content_);
    EXPECT_TRUE(VerifyPackageSignature(package->fd(), package->size(), publisher_.Sign(content_),
                                       publisher_.PublicPem())
                    .ok);
}

TEST_F(PackageSignatureTest, LinksSecondNamesAndMissingFilesAreNotSealed) {
    ASSERT_EQ(::symlink(path_.c_str(), dir_.File("link.run").c_str()), 0);
    // A hard link is the same file as path_, whose link count is now 2, so it shows as a regular
    // file and not as a link.
    ASSERT_EQ(::link(path_.c_str(), dir_.File("second.run").c_str()), 0);
    for (const char* name : {"link.run", "second.run", "missing.run"}) {
        std::string error;
        EXPECT_FALSE(SealedPackage::Seal(dir_.File(name), name, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

}  // namespace
}  // namespace patchpull
