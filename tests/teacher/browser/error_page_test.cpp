/*
 * Checks the two text builders behind the load error page: one turns text into a Base64 data
 * address, the other writes the HTML with the failed address, the error text and the number.
 */
#include <gtest/gtest.h>

#include "browser/error_page.h"

namespace lectern {
namespace {

TEST(DataUri, Base64OfTheDataUriEncoded) {
    EXPECT_EQ(GetDataURI("abc", "text/plain"), "data:text/plain;base64,YWJj");
    EXPECT_EQ(GetDataURI("", "text/html"), "data:text/html;base64,");
    // Padding and the Base64 letters a URI reserves are escaped: "+" would read as a blank.
    EXPECT_EQ(GetDataURI("ab", "text/plain"), "data:text/plain;base64,YWI%3D");
    // The bytes FB FF give the six-bit values 62, 63 and 60, which is "+/8=" in Base64, so one
    // input covers all three escapes.
    EXPECT_EQ(GetDataURI("\xfb\xff", "x/y"), "data:x/y;base64,%2B%2F8%3D");
}

TEST(LoadErrorPage, NamesAddressTextAndNumberEscaped) {
    EXPECT_EQ(LoadErrorPage("http://127.0.0.1:9/", "ERR_CONNECTION_REFUSED", -102),
              "<html><body bgcolor=\"white\"><h2>Failed to load URL http://127.0.0.1:9/ with "
              "error ERR_CONNECTION_REFUSED (-102).</h2></body></html>");
    const std::string page =
        LoadErrorPage("http://x/<script>alert('a')</script>?a=1&b=\"2\"", "<b>bad</b>", 7);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    // The question mark and the equals signs stay, as they have no meaning of their own in HTML
    // text.
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;a&#39;)&lt;/script&gt;?a=1&amp;b=&quot;2&quot;"),
              std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;bad&lt;/b&gt; (7)"), std::string::npos);
}

}  // namespace
}  // namespace lectern
