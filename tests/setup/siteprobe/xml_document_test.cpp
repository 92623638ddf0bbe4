// The XML document component: encodings written back byte for byte,
// escaping, parsing errors, navigation and edits.

#include "siteprobe/xml_document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file_limit.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "platform/text/codepage.h"

namespace {

using siteprobe::XmlDocument;
namespace text = crest::text;

// A web.config in UTF-8 with `decl` as its first line (may be empty).
std::string Config(const std::string& decl, const std::string& value) {
    // The text is full of things an edit must not disturb: a comment holding a fake add element,
    // CRLF line ends, both quote styles and a non-ASCII key. Only the value argument differs
    // between the before and after texts.
    return decl +
           "<configuration>\r\n"
           "  <!-- 注释 <add key=\"not-an-element\"/> -->\r\n"
           "  <appSettings>\r\n"
           "    <add key=\"名称\" value=\"" +
           value +
           "\" />\r\n"
           "    <add key='b' value='2'/>\r\n"
           "  </appSettings>\r\n"
           "</configuration>\r\n";
}

struct EncodingCase {
    const char* label;
    std::string decl;
    std::string bom;
    // The name passed to the converter to build the test bytes. It is kept apart from the reported
    // name below, which the component takes from the file.
    const char* iconv;     // the file's encoding
    std::string encoding;  // what the component reports
};

// The conversion result is dereferenced unchecked, so the text must be representable in the target
// encoding.
std::string InEncoding(const std::string& utf8, const char* encoding) {
    return *text::Convert(utf8, "UTF-8", encoding);
}

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, AnEditIsWrittenBackInTheFilesOwnEncoding) {
    const EncodingCase& c = GetParam();
    crest::harness::TempDir dir;
    const std::string path = dir.File("web.config");
    // The byte order mark is put in front after the conversion, as raw bytes. Converting it with
    // the text would garble it.
    const std::string before = c.bom + InEncoding(Config(c.decl, "旧值"), c.iconv);
    ASSERT_TRUE(crest::harness::WriteFile(path, before));

    XmlDocument doc;
    ASSERT_TRUE(doc.Load(path)) << doc.result();
    EXPECT_EQ(doc.encoding(), c.encoding);
    EXPECT_EQ(doc.has_bom(), !c.bom.empty());
    // Order matters: Find looks among the siblings on the current level and Enter steps into the
    // element just found. The && chain stops at the first step that fails.
    ASSERT_TRUE(doc.Find("configuration") && doc.Enter() && doc.Find("appSettings") &&
                doc.Enter() && doc.Find("add"));
    EXPECT_EQ(doc.ReadAttribute("key"), "名称");
    EXPECT_EQ(doc.ReadAttribute("value"), "旧值");
    ASSERT_TRUE(doc.WriteAttribute("value", "新值"));
    ASSERT_TRUE(doc.Save(path));

    // Comparing with a freshly encoded text proves that the mark, declaration, comment and spacing
    // all survived, not just that the new value can be read back.
    EXPECT_EQ(crest::harness::ReadFile(path), c.bom + InEncoding(Config(c.decl, "新值"), c.iconv));
}

// The rows cover the ways an encoding is recognised: by byte order mark, by declaration, or, in
// utf8_plain, with neither of them.
INSTANTIATE_TEST_SUITE_P(
    Files, EncodingTest,
    ::testing::Values(
        EncodingCase{"utf8_bom", "", "\xEF\xBB\xBF", "UTF-8", "UTF-8"},
        EncodingCase{"utf8_plain", "", "", "UTF-8", "UTF-8"},
        EncodingCase{"utf8_declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", "", "UTF-8",
                     "UTF-8"},
        EncodingCase{"utf16le", "", "\xFF\xFE", "UTF-16LE", "UTF-16LE"},
        EncodingCase{"utf16be", "", "\xFE\xFF", "UTF-16BE", "UTF-16BE"},
        EncodingCase{"gbk", "<?xml version='1.0' encoding='GBK'?>\r\n", "", "GBK", "GBK"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(XmlDocumentTest, AnHtmlHeadDeclaresTheEncodingToo) {
    const std::string page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"/>"
        "</head><body title=\"照\"/></html>";
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes(InEncoding(page, "GB2312"))) << doc.result();
    // The name is reported as the page spells it, in lower case, where the converter was given
    // "GB2312".
    EXPECT_EQ(doc.encoding(), "gb2312");
    ASSERT_TRUE(doc.Find("html") && doc.Enter() && doc.Find("body"));
    EXPECT_EQ(doc.ReadAttribute("title"), "照");
    ASSERT_TRUE(doc.WriteAttribute("title", "片"));
    std::string edited = page;
    edited.replace(edited.find("照"), std::string("照").size(), "片");
    EXPECT_EQ(doc.EncodedBytes(), InEncoding(edited, "GB2312"));
}

TEST(XmlDocumentTest, ACharacterTheEncodingLacksBecomesAReference) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadBytes(InEncoding("<?xml version=\"1.0\" encoding=\"GBK\"?><a v=\"照\"/>", "GBK")));
    ASSERT_TRUE(doc.Find("a"));
    // The emoji is U+1F600, which is 128512 in decimal and has no GBK code. It is saved as
    // &#128512; and loading turns it back into the same character, so nothing is lost.
    ASSERT_TRUE(doc.WriteAttribute("v", "照😀"));
    const std::string saved = doc.EncodedBytes();
    EXPECT_EQ(saved,
              InEncoding("<?xml version=\"1.0\" encoding=\"GBK\"?><a v=\"照&#128512;\"/>", "GBK"));
    XmlDocument again;
    ASSERT_TRUE(again.LoadBytes(saved));
    ASSERT_TRUE(again.Find("a"));
    EXPECT_EQ(again.ReadAttribute("v"), "照😀");
}

TEST(XmlDocumentTest, BytesTheEncodingDoesNotDefineAreKept) {
    // 0x80 0x20 is no GBK character; it is written back as it was read.
    const std::string before = "<?xml version=\"1.0\" encoding=\"GBK\"?><a t=\"\x80 x\" v=\"1\"/>";
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes(before)) << doc.result();
    ASSERT_TRUE(doc.Find("a") && doc.WriteAttribute("v", "2"));
    std::string after = before;
    // The searched text v="1" is 5 characters long. It does not match inside the declaration,
    // where version="1.0" has a dot after the 1.
    after.replace(after.find("v=\"1\""), 5, "v=\"2\"");
    EXPECT_EQ(doc.EncodedBytes(), after);
}

TEST(XmlDocumentTest, AnUndeclaredFileIsTestedForUtf8) {
    // The GBK bytes of this character are not valid UTF-8, so the test for UTF-8 fails and the
    // ANSI code page is used, reported as an empty name.
    const std::string gbk = "\r\n" + InEncoding("<a v=\"照\"/>", "GBK");  // not starting with '<'
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes(gbk));
    EXPECT_EQ(doc.encoding(), "");  // the ANSI code page
    EXPECT_NE(doc.result().find("(used UTF-8 detection)"), std::string::npos);
    ASSERT_TRUE(doc.Find("a"));
    EXPECT_EQ(doc.ReadAttribute("v"), "照");
    EXPECT_EQ(doc.EncodedBytes(), gbk);

    // The same object is loaded again, so a load has to replace the earlier text and encoding
    // completely.
    ASSERT_TRUE(doc.LoadBytes("\r\n<a v=\"照\"/>"));
    EXPECT_EQ(doc.encoding(), "UTF-8");
}

TEST(XmlDocumentTest, EscapedValuesRoundTrip) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes("<a/>"));
    ASSERT_TRUE(doc.Find("a"));
    ASSERT_TRUE(doc.WriteAttribute("v", "say \"hi\" & <go> it's"));
    // All five special characters are escaped, including the apostrophe, although the value stands
    // in double quotes.
    EXPECT_EQ(doc.text(), "<a v=\"say &quot;hi&quot; &amp; &lt;go&gt; it&apos;s\"/>");
    EXPECT_EQ(doc.ReadAttribute("v"), "say \"hi\" & <go> it's");
    ASSERT_TRUE(doc.WriteAttribute("w", ""));
    EXPECT_EQ(doc.text(), "<a v=\"say &quot;hi&quot; &amp; &lt;go&gt; it&apos;s\" w=\"\"/>");
    // A space, quote or equals sign in a name would break the tag, so the write is refused.
    EXPECT_FALSE(doc.WriteAttribute("bad name", "x"));
    EXPECT_FALSE(doc.WriteAttribute("x\"=", "x"));
}

TEST(XmlDocumentTest, ReferencesAreReadBackFromTheTable) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadBytes("<a v=\"&#65;&#x42;&eacute;&nbsp;&euro;&unknown;&#xD800;&#0;&amp;lt;\"/>"));
    ASSERT_TRUE(doc.Find("a"));
    EXPECT_EQ(doc.ReadAttribute("v"), "ABé\u00A0€&unknown;&#xD800;&#0;&lt;");
    EXPECT_EQ(doc.ReadAttribute("missing"), "");
}

TEST(XmlDocumentTest, FindOfAMissingNameKeepsTheCurrentElement) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes("<r><x id='1'/><y id='2'/><x id='3'/></r>"));
    // Nothing has been found yet, so there is no current element to step into.
    EXPECT_FALSE(doc.Enter());
    ASSERT_TRUE(doc.Find("r") && doc.Enter() && doc.Find("x"));
    EXPECT_FALSE(doc.Find("z"));
    EXPECT_EQ(doc.ReadAttribute("id"), "1");
    // The search starts after the current element, so it passes y and reaches the second x, with
    // id 3. That is also why y can no longer be found below.
    ASSERT_TRUE(doc.Find("x"));
    EXPECT_EQ(doc.ReadAttribute("id"), "3");
    EXPECT_FALSE(doc.Find("y"));  // only siblings after the current one
    EXPECT_EQ(doc.ReadAttribute("id"), "3");
    doc.Reset();
    // Reset returns to the top level with no current element. Only r lives there, so x is not
    // found and reading an attribute gives an empty string.
    EXPECT_FALSE(doc.Find("x"));
    EXPECT_EQ(doc.ReadAttribute("id"), "");
}

TEST(XmlDocumentTest, MarkupUnitsArePassedOver) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadBytes("<?xml version=\"1.0\"?>\n<!DOCTYPE r [ <!ENTITY e \"<x/>\"> ]>\n"
                      "<r><!-- <x/> --><![CDATA[ <x/> ]]><?pi <x/> ?><y a=\"&e;\" b='>'/></r>"))
        << doc.result();
    ASSERT_TRUE(doc.Find("r") && doc.Enter());
    // Each <x/> sits inside a DOCTYPE, comment, CDATA section or processing instruction, so none
    // may count as an element. The quoted > in y must likewise not end its tag.
    EXPECT_FALSE(doc.Find("x"));
    ASSERT_TRUE(doc.Find("y"));
    EXPECT_EQ(doc.ReadAttribute("a"), "&e;");  // no entity is expanded
    EXPECT_EQ(doc.ReadAttribute("b"), ">");
}

struct BadCase {
    const char* bytes;
    // Only a part of the message, looked for anywhere in the result text.
    const char* error;
};

class IllFormedTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(IllFormedTest, DoesNotLoad) {
    XmlDocument doc;
    EXPECT_FALSE(doc.LoadBytes(GetParam().bytes));
    EXPECT_NE(doc.result().find(GetParam().error), std::string::npos) << doc.result();
}

// Offsets count from zero: in <a><b></a> the tag b starts at offset 3. Zero bytes and mere white
// space give different messages, and a repeated attribute name is reported as broken attributes.
INSTANTIATE_TEST_SUITE_P(
    Errors, IllFormedTest,
    ::testing::Values(
        BadCase{"<a/><b/>", "Root element has sibling"}, BadCase{"", "0 length "},
        BadCase{"   \n", "Empty document"}, BadCase{"just text", "No root element"},
        BadCase{"<a><b></a>", "Element 'b' at offset 3 not ended"},
        BadCase{"<a></b></a>", "End tag 'b' at offset 3 does not match start tag 'a'"},
        BadCase{"<a/></a>", "No start tag for end tag 'a'"},
        BadCase{"<a><!-- x </a>", "unterminated"}, BadCase{"<a b=c/>", "broken attributes"},
        BadCase{"<a b='1' b='2'/>", "broken attributes"}, BadCase{"<a", "unterminated"}));

TEST(XmlDocumentTest, AddPlacesTheNewElementAndMakesItCurrent) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes("<c>\n  <s>\n    <add k=\"1\"/>\n  </s>\n  <e></e>\n  <f/>\n</c>\n"));
    EXPECT_FALSE(doc.Add("top"));  // no second root
    ASSERT_TRUE(doc.Find("c") && doc.Enter() && doc.Find("s") && doc.Enter());
    // After Enter there is no current element, so the new one goes behind k="1". Add makes it
    // current, which is why the next WriteAttribute fills it and the next Add lands behind it.
    ASSERT_TRUE(doc.Add("add"));  // no current element: at the end of the level
    ASSERT_TRUE(doc.WriteAttribute("k", "2"));
    ASSERT_TRUE(doc.Add("add"));  // after the current one
    ASSERT_TRUE(doc.WriteAttribute("k", "3"));
    doc.Reset();
    // Both empty forms can take a child: <e></e> is spread over lines, and <f/> gets a separate
    // end tag. The indentation follows the depth.
    ASSERT_TRUE(doc.Find("c") && doc.Enter() && doc.Find("e") && doc.Enter() && doc.Add("x"));
    doc.Reset();
    ASSERT_TRUE(doc.Find("c") && doc.Enter() && doc.Find("f") && doc.Enter() && doc.Add("y"));
    EXPECT_EQ(doc.current_name(), "y");
    EXPECT_FALSE(doc.Add("bad<name"));
    EXPECT_EQ(doc.text(),
              "<c>\n  <s>\n    <add k=\"1\"/>\n    <add k=\"2\"/>\n    <add k=\"3\"/>\n  </s>\n"
              "  <e>\n    <x/>\n  </e>\n  <f>\n    <y/>\n  </f>\n</c>\n");
    // Loading the edited text again shows that the inserted tags still nest correctly.
    XmlDocument again;
    EXPECT_TRUE(again.LoadBytes(doc.text())) << again.result();
}

TEST(XmlDocumentTest, AFailedSaveLeavesTheOldFile) {
    crest::harness::TempDir dir;
    const std::string path = dir.File("web.config");
    const std::string old = "<configuration><appSettings/></configuration>";
    ASSERT_TRUE(crest::harness::WriteFile(path, old));
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(path));
    // The 200-character attribute makes the document far larger than the 16-byte limit below, so
    // the write is bound to fail part way.
    ASSERT_TRUE(doc.Find("configuration") && doc.WriteAttribute("x", std::string(200, 'y')));
    {
        // The limit lasts only for this block, so it no longer applies when the checks after it
        // run.
        setup_test::FileSizeLimit limit(16);
        EXPECT_FALSE(doc.Save(path));
    }
    EXPECT_EQ(crest::harness::ReadFile(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left
    // Save does not create a missing folder; it fails.
    EXPECT_FALSE(doc.Save(dir.File("missing/web.config")));
    EXPECT_FALSE(doc.Load(dir.File("none.config")));
    EXPECT_NE(doc.result().find("No such file"), std::string::npos);
}

}  // namespace
