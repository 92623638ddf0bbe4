#include <gtest/gtest.h>

#include <string>

#include "common/codec/base64.h"
#include "common/codec/html_text.h"
#include "common/codec/json_text.h"

namespace crest::codec {
namespace {

TEST(Base64, PadsTheLastGroupAndKeepsEveryByte) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {std::string("\0\0", 2), "AAA="},
        {"\xfb\xff", "+/8="},
        {"\xff\xfe\xfd", "//79"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeBase64(c.bytes), c.text) << c.text;
        // Padding decodes as zero bytes: the decoder gives whole groups.
        const std::string back = DecodeBase64(c.text).value_or("<fail>");
        EXPECT_EQ(back.substr(0, c.bytes.size()), c.bytes) << c.text;
        EXPECT_EQ(back.size(), c.text.size() / 4 * 3) << c.text;
    }
}

TEST(Base64, DecodesByLengthAsTheComponentDoes) {
    EXPECT_EQ(DecodeBase64("Zm9v!").value_or("<fail>"), "foo");  // a fifth character dropped
    EXPECT_FALSE(DecodeBase64("Zm9vZm"));                        // remainder 2
    EXPECT_FALSE(DecodeBase64("Zm9vZm9"));                       // remainder 3
    // A character outside the alphabet counts as 0.
    EXPECT_EQ(DecodeBase64("\nm9v").value_or("<fail>"), DecodeBase64("Am9v").value_or(""));
}

TEST(JsonString, EscapesQuotesBackslashesAndControlBytesOnly) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\n\r\t", "\"\\n\\r\\t\""},
        {std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"/ \x7f 中", "\"/ \x7f 中\""},  // UTF-8 and DEL as they stand
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonString(c.text), c.json) << c.json;
        std::string out = "x";
        AppendJsonString(out, c.text);
        EXPECT_EQ(out, "x" + c.json);
    }
}

TEST(EscapeHtml, QuotesOnlyWhenAsked) {
    const std::string text = "<a href=\"x\">Tom & Jerry's</a>";
    EXPECT_EQ(EscapeHtml(text, HtmlQuotes::kKeep),
              "&lt;a href=\"x\"&gt;Tom &amp; Jerry's&lt;/a&gt;");
    EXPECT_EQ(EscapeHtml(text, HtmlQuotes::kEscape),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
    // An entity already in the text is escaped again: the text shows as written.
    EXPECT_EQ(EscapeHtml("&amp; 中", HtmlQuotes::kKeep), "&amp;amp; 中");
}

}  // namespace
}  // namespace crest::codec
