#include "platform/com/variant.h"

#include <gtest/gtest.h>

namespace {

using crest::com::Variant;

TEST(Variant, CoercionsAsAutomationDoesThem) {
    EXPECT_EQ(Variant::Bool(true).ToInt(), -1);
    EXPECT_EQ(Variant::Bool(false).ToVariantBool(), 0);
    EXPECT_EQ(Variant::String("42").ToInt(), 42);
    EXPECT_EQ(Variant::I2(-7).ToString(), "-7");
    EXPECT_EQ(Variant::R8(2.5).ToString(), "2.5");
    EXPECT_TRUE(Variant::String("True").ToBool());
    bool ok = true;
    Variant::String("abc").ToInt(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Variant::I1(-128).ToInt(), -128);
    EXPECT_EQ(Variant::UI1(255).ToInt(), 255);
}

}  // namespace
