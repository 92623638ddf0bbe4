/*
 * Checks that a registration text is accepted when it is exactly the marker, a comma and an
 * address, in that order, and that the maker and the parser agree.
 */
#include <gtest/gtest.h>

#include "common/frame/registration.h"

namespace crest::frame {
namespace {

TEST(Registration, TwoFieldsWithTheMarkerGiveTheAddress) {
    struct Case {
        const char* text;
        const char* address;  // nullptr: not a registration
    };
    // A third field, another separator, a marker one star short and swapped fields are each
    // refused.
    const Case cases[] = {
        {"****CLIENTIPIS****,10.0.0.5", "10.0.0.5"},
        {"****CLIENTIPIS****,192.168.1.20", "192.168.1.20"},
        {"****CLIENTIPIS****,10.0.0.5,extra", nullptr},
        {"****CLIENTIPIS****;10.0.0.5", nullptr},
        {"***CLIENTIPIS****,10.0.0.5", nullptr},
        {"10.0.0.5,****CLIENTIPIS****", nullptr},
        {"****CLIENTIPIS****", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto address = ParseRegistration(c.text);
        if (c.address) {
            ASSERT_TRUE(address) << c.text;
            EXPECT_EQ(*address, c.address);
        } else {
            EXPECT_FALSE(address) << c.text;
        }
    }
    // An empty optional is unequal to a text, so a refused parse fails here too.
    EXPECT_EQ(ParseRegistration(MakeRegistrationText("127.0.0.2")), "127.0.0.2");
}

}  // namespace
}  // namespace crest::frame
