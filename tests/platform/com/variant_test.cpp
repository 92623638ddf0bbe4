/*
 * Pins down how Variant converts between booleans, numbers and text. ToInt can report failure
 * through an optional flag, and the second test walks a table of values around the edges of the
 * 32-bit range to check both the flag and the result.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using crest::com::Variant;

TEST(Variant, CoercionsAsAutomationDoesThem) {
    // Automation's true has all bits set, so as an integer it is -1 and not 1.
    EXPECT_EQ(Variant::Bool(true).ToInt(), -1);
    EXPECT_EQ(Variant::Bool(false).ToVariantBool(), 0);
    EXPECT_EQ(Variant::String("42").ToInt(), 42);
    EXPECT_EQ(Variant::I2(-7).ToString(), "-7");
    EXPECT_EQ(Variant::R8(2.5).ToString(), "2.5");
    EXPECT_TRUE(Variant::String("True").ToBool());
    // Starts as true so that only the failed conversion can make it false.
    bool ok = true;
    Variant::String("abc").ToInt(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Variant::I1(-128).ToInt(), -128);
    EXPECT_EQ(Variant::UI1(255).ToInt(), 255);
}

TEST(Variant, NumbersBeyondTheIntegerRangeDoNotConvert) {
    struct Case {
        const char* what;
        Variant value;
        bool converts;
        std::int32_t expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Numbers are rounded before the range check: 2147483647.4 becomes the largest integer, while
    // 2147483647.5 rounds up to 2147483648 and no longer fits. Text is cut instead, so "2.9" gives
    // 2.
    const Case cases[] = {
        {"a half rounds away from zero", Variant::R8(2.5), true, 3},
        {"a negative half too", Variant::R8(-2.5), true, -3},
        {"the largest integer", Variant::R8(2147483647.4), true, 2147483647},
        {"the smallest integer", Variant::R8(-2147483648.4), true, -2147483647 - 1},
        {"one past the largest", Variant::R8(2147483647.5), false, 0},
        {"one past the smallest", Variant::R8(-2147483648.5), false, 0},
        {"not a number", Variant::R4(static_cast<float>(nan)), false, 0},
        {"an infinity", Variant::R8(std::numeric_limits<double>::infinity()), false, 0},
        {"a text's fraction is cut", Variant::String("2.9"), true, 2},
        {"a text too large", Variant::String("1e30"), false, 0},
        {"a text of no number", Variant::String("nan"), false, 0},
    };
    for (const Case& c : cases) {
        // Set to the opposite of what is expected, so ToInt must write the flag on success as well
        // as on failure.
        bool ok = !c.converts;
        EXPECT_EQ(c.value.ToInt(&ok), c.expected) << c.what;
        EXPECT_EQ(ok, c.converts) << c.what;
    }
}

}  // namespace
