// Text materials as web pages, the encoding test, the conversion of a list,
// and the saved-lesson file format.
#include <gtest/gtest.h>
#include <json/value.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "deskpanel/html_convert.h"
#include "deskpanel/office_settings.h"
#include "deskpanel/public.h"
#include "deskpanel/saved_lesson.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "log_capture.h"
#include "platform/registry/registry.h"
#include "platform/text/codepage.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;

// The tests append this closing to each expected body, so they compare the page to its last byte,
// the final CR LF included.
const std::string kFooter = "</pre></BODY></HTML>\r\n";

// Each test works in its own temporary folder with its own log capture. Source() writes an input
// file, Page() converts it into the "out" subfolder and Body() cuts the fixed header off, so a
// test table only has to state the converted text.
class TextPageTest : public ::testing::Test {
  protected:
    // A failed write marks the test as failed but still returns the path, since ASSERT cannot be
    // used in a function that returns a value.
    std::string Source(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.File(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }
    // The page of a source, or "" when the conversion failed.
    std::string Page(const std::string& source) {
        // TxtToHtml takes the output folder by reference and replaces it with the page's path on
        // success. It therefore needs a variable, and ReadFile afterwards reads the page, not the
        // folder.
        std::string folder = out();
        return Public::TxtToHtml(source, folder) == 1 ? ReadFile(folder) : std::string();
    }
    // The header must stand at the very start, followed by CR LF. Otherwise a marker is returned
    // that cannot match an expected body, because a converted "<" is written as "&lt;".
    std::string Body(const std::string& page) {
        const std::string head = TextPageHeader() + "\r\n";
        if (page.rfind(head, 0) != 0) return "<no header>";
        return page.substr(head.size());
    }
    // Creating a folder that exists does nothing, so this can be called again and again. Tests
    // call it before each conversion to get the folder path back after TxtToHtml has overwritten
    // their variable.
    std::string out() {
        const std::string folder = dir_.File("out");
        fs::create_directories(folder);
        return folder;
    }
    crest::harness::TempDir dir_{"dphtml"};
    testing::LogCapture log_;
};

TEST_F(TextPageTest, EncodingIsJudgedByMarkAndByteTest) {
    struct Case {
        std::string bytes;
        int encoding;
    };
    // Texts with zero bytes are given an explicit length, because a plain literal would end at the
    // first zero. The literals are split after the marks because a hex escape takes in all hex
    // digits that follow: "\xFEA" would be read as one oversized escape, not as FE and the letter
    // A.
    for (const Case& c : std::vector<Case>{
             {std::string("\xFF\xFE"
                          "A\0",
                          4),
              kTextUtf16Le},
             {std::string("\xFE\xFF\0A", 4), kTextUtf16Be},
             {"\xEF\xBB\xBF"
              "abc",
              kTextUtf8Bom},
             {"plain ascii", kTextUtf8},
             {"", kTextUtf8},
             {"中文", kTextUtf8},
             {crest::text::Utf8ToAnsi("中文"), kTextAnsi},
             {"\xF0\x9F\x98\x80", kTextAnsi},  // four-byte sequences count as not UTF-8
             {"ab\xE4\xB8", kTextUtf8},        // cut off at the end: accepted
         }) {
        SCOPED_TRACE(c.bytes);
        // Every round overwrites the same t.txt, so the result must come from the bytes now in the
        // file and not from its name.
        EXPECT_EQ(Public::TypeJudge(Source("t.txt", c.bytes)), c.encoding);
    }
    // A source that cannot be opened is reported as ANSI, so this value alone does not prove that
    // a file was read.
    EXPECT_EQ(Public::TypeJudge(dir_.File("none.txt")), kTextAnsi);
    EXPECT_TRUE(log_.Has("结束判断txt文件的编码格式函数<-<-<-<-<-<-<-<-<-<-<-<-<-TypeJudge"));
}

TEST_F(TextPageTest, PagesHoldTheEscapedLinesInTheAnsiCodePage) {
    // The size pins the header text, since Body() takes the header from the same function and
    // would not notice a change in it.
    EXPECT_EQ(TextPageHeader().size(), 356u);
    const std::string gbk = crest::text::Utf8ToAnsi("中文 <b>");
    struct Case {
        std::string name;
        std::string bytes;
        std::string body;
    };
    // The line ends differ by encoding. ANSI and UTF-8 sources get CR LF after each line, the last
    // one too, so "\nlast" ends as "\r\nlast\r\n". UTF-16 sources keep their own breaks, so
    // "A\r\nB" ends without one. A final LF does not add an empty line: "second\n" gives one
    // "second\r\n".
    for (const Case& c : std::vector<Case>{
             {"ascii.txt", "a < b & c > d\r\nsecond\n", "a &lt; b &amp; c &gt; d\r\nsecond\r\n"},
             {"utf8.txt", "中文 <b>\nlast",
              crest::text::Utf8ToAnsi("中文 &lt;b&gt;") + "\r\nlast\r\n"},
             {"ansi.txt", gbk + "\n", crest::text::Utf8ToAnsi("中文 &lt;b&gt;") + "\r\n"},
             {"bom.txt",
              "\xEF\xBB\xBF"
              "中<\r\nx\r\n",
              crest::text::Utf8ToAnsi("中&lt;") + "\r\nx\r\n"},
             {"le.txt",
              std::string("\xFF\xFE"
                          "A\0\r\0\n\0B\0",
                          10),
              "A\r\nB"},
             {"be.txt", std::string("\xFE\xFF\0A\0\r\0\n\0<", 10), "A\r\n&lt;"},
             {"le-cn.txt", "\xFF\xFE" + crest::text::Utf8ToUtf16Le("中\r\n文"),
              crest::text::Utf8ToAnsi("中") + "\r\n" + crest::text::Utf8ToAnsi("文")},
         }) {
        SCOPED_TRACE(c.name);
        // The whole chain runs here: write the source, convert it, read the page and strip its
        // header. An empty page from a failed conversion shows up as the missing-header marker.
        EXPECT_EQ(Body(Page(Source(c.name, c.bytes))), c.body + kFooter);
    }
    EXPECT_TRUE(log_.Has("源文件编码格式为Unicode_Big_Endian"));
}

TEST_F(TextPageTest, AnExistingPageIsReusedAndAMissingSourceFails) {
    const std::string source = Source("notes.txt", "one");
    std::string folder = out();
    ASSERT_EQ(Public::TxtToHtml(source, folder), 1);
    EXPECT_EQ(folder, out() + "/notes.txt.html");
    // The source changes after its page exists. The second call still succeeds and the page still
    // holds "one", so a page is found by its name and is not compared with the source's content or
    // time.
    ASSERT_TRUE(WriteFile(source, "changed"));
    // The variable holds the page's path after the first call, so it has to be set back to the
    // folder.
    folder = out();
    EXPECT_EQ(Public::TxtToHtml(source, folder), 1);
    EXPECT_NE(ReadFile(folder).find("one"), std::string::npos);

    folder = out();
    // On a missing source the result is 0 and the folder argument keeps its value, so a caller
    // must check the result before it reads the path as a page.
    EXPECT_EQ(Public::TxtToHtml(dir_.File("none.txt"), folder), 0);
    EXPECT_EQ(folder, out());  // unchanged
    EXPECT_TRUE(log_.Has(dir_.File("none.txt") + "无法打开！"));
    // A page that cannot be created leaves nothing behind.
    folder = dir_.File("no/such/folder");
    EXPECT_EQ(Public::TxtToHtml(source, folder), 0);
    // Even the first missing parent must not appear, which shows that the converter does not
    // create its output folder. That is why out() creates it.
    EXPECT_FALSE(fs::exists(dir_.File("no")));
}

// The expected page body of UTF-8 text whose lines end in LF or CR LF.
std::string EscapedGbkLines(const std::string& utf8) {
    // This works out the expected page separately from the converter. Each line loses one CR
    // before its LF, is escaped, changed to the ANSI code page and closed with CR LF. For example
    // "a<\nb" gives "a&lt;\r\nb\r\n".
    std::string body;
    std::size_t start = 0;
    while (start < utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        // The next start is taken before end is moved to the text's length, because a last line
        // without LF has no break to step over. When the text ends in LF, next equals the size and
        // the loop stops without an extra empty line.
        const std::size_t next = end == std::string::npos ? utf8.size() : end + 1;
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The ampersand has to come first. If "<" were replaced before it, the "&" of "&lt;" would
        // be escaped again into "&amp;lt;".
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}}) {
            // The search goes on behind the inserted text. Without that step the "&" at the start
            // of "&amp;" would be found again and the loop would never end.
            for (std::size_t at = 0; (at = line.find(from, at)) != std::string::npos;
                 at += to.size()) {
                line.replace(at, from.size(), to);
            }
        }
        body += crest::text::Utf8ToAnsi(line) + "\r\n";
        start = next;
    }
    return body;
}

TEST_F(TextPageTest, LongTextsAreReadInPiecesAndComeOutWhole) {
    // The converter reads 64 KiB at a time: a character and a CR LF stand
    // across those borders, and one line is longer than several reads.
    constexpr std::size_t kPiece = 64 * 1024;
    // The text starts with 65535 letters, so the three UTF-8 bytes of the next character begin at
    // offset 65535 and cross the border at 65536.
    std::string text(kPiece - 1, 'a');
    text += "课<";
    // The text is 65539 bytes long here and is filled up to 131071. In the plain UTF-8 file the CR
    // is then the last byte of the second piece and the LF the first byte of the third.
    text += std::string(2 * kPiece - 1 - text.size(), 'b') + "\r\n";
    // Each round adds 7 bytes, two characters of three bytes and an "&", so this line has 280000
    // bytes and spans more than four pieces. Its ampersands also make it grow when escaped.
    for (int i = 0; i < 40000; ++i) text += "长行&";
    text += "\nlast line";
    struct Case {
        std::string name;
        std::string bytes;
        std::string body;
    };
    const std::string lines = EscapedGbkLines(text);
    std::string utf16_body = lines.substr(0, lines.size() - 2);  // the last line has no break
    std::string utf16_text = text;
    // The UTF-16 source gets CR LF at each break, to match the breaks in the expected body. After
    // an insertion the LF stands at at + 1, so a step of 2 lands just behind it and the same LF is
    // not found again.
    for (std::size_t at = 0; (at = utf16_text.find('\n', at)) != std::string::npos; at += 2) {
        if (at == 0 || utf16_text[at - 1] != '\r') utf16_text.insert(at, "\r");
    }
    for (const Case& c : std::vector<Case>{
             {"utf8.txt", text, lines},
             {"bom.txt", "\xEF\xBB\xBF" + text, lines},
             {"ansi.txt", crest::text::Utf8ToAnsi(text), lines},
             {"le.txt", "\xFF\xFE" + crest::text::Utf8ToUtf16Le(utf16_text), utf16_body},
         }) {
        SCOPED_TRACE(c.name);
        const std::string body = Body(Page(Source(c.name, c.bytes)));
        // The sizes are compared first, and the texts then only as true or false, so that a
        // failure does not print hundreds of kilobytes.
        ASSERT_EQ(body.size(), c.body.size() + kFooter.size());
        EXPECT_TRUE(body == c.body + kFooter);
    }
}

// Opening a named pipe for reading normally blocks until a writer appears. The converter must
// notice that the source is no regular file and treat it like one that cannot be opened.
TEST_F(TextPageTest, ANamedPipeIsRefusedAtOnce) {
    const std::string pipe = dir_.File("pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string folder = out();
    // The calls run on another thread so that the test can limit the wait. The thread writes to
    // folder by reference, so folder is not read here until get() has returned.
    auto converted = std::async(std::launch::async, [&] {
        return std::make_pair(Public::TxtToHtml(pipe, folder), Public::TypeJudge(pipe));
    });
    // FAIL leaves the test, and the destructor of a future from std::async waits for its task. A
    // task still blocked on the pipe would hang the whole run, so it is let go first. The open
    // does not block and simply fails when nobody is reading.
    if (converted.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let a reader that waits on the pipe go, so the test can end.
        for (int i = 0; i < 4; ++i) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        FAIL() << "the conversion waited on a named pipe";
    }
    const auto [page, encoding] = converted.get();
    EXPECT_EQ(page, 0);
    EXPECT_EQ(encoding, kTextAnsi);
    EXPECT_EQ(folder, out());
    EXPECT_TRUE(log_.Has(pipe + "无法打开！"));
}

TEST_F(TextPageTest, UtfHelpersConvertAndLog) {
    // The expected bytes come from the general converter, so the helper has to give the same GBK
    // text.
    EXPECT_EQ(Public::UTF8ToANSI("中文abc"),
              crest::text::Convert("中文abc", "UTF-8", "GBK").value());
    // A character that GBK lacks becomes a single "?", although it takes four bytes in UTF-8.
    EXPECT_EQ(Public::UTF8ToANSI("a😀b"), "a?b");
    EXPECT_TRUE(log_.Has("UTF8字符串:中文abc"));
    EXPECT_EQ(Public::UnicodeToUTF8(""), "");
    EXPECT_EQ(Public::UnicodeToUTF8("名"), "名");
    // A lead byte cut off by the end of the data is accepted, so a piece that ends inside a
    // character does not make the text invalid. A follow byte without a lead, or a wrong byte
    // where a follow byte is due, is refused, as the next two checks show.
    const unsigned char cut[] = {0xC3};
    EXPECT_TRUE(IsValidUtf8(cut, 1));
    const unsigned char stray[] = {'a', 0x80};
    EXPECT_FALSE(IsValidUtf8(stray, 2));
    const unsigned char bad_follow[] = {0xE4, 0x41, 0x80};
    EXPECT_FALSE(IsValidUtf8(bad_follow, 3));
}

// No office suite: the registry setting names a program that is not there.
void WithoutOffice() {
    namespace reg = crest::registry;
    reg::Key key;
    // A failed ASSERT leaves only this helper. The calling test would go on with whatever office
    // setting was there before.
    ASSERT_TRUE(reg::Ok(
        reg::CreateKey(reg::Root::kLocalMachine, kOfficeSettingsKey, reg::Access::kAll, &key)));
    ASSERT_TRUE(reg::Ok(key.SetString(kSofficePathValue, "/nonexistent/soffice")));
}

TEST_F(TextPageTest, AListIsConvertedOrCopiedAndFailedConversionsLeaveIt) {
    WithoutOffice();
    const std::string text = Source("lesson.txt", "line");
    const std::string sheet = Source("marks.xlsx", "PK not really");
    const std::string video = Source("clip.mp4", "mp4");
    // The four items cover the different ways through the list: a text that converts, a sheet that
    // needs the missing office program, a video that is only copied, and a document whose source
    // does not exist.
    std::vector<FileItem> items = {
        {"1", "0", "lesson.txt", text, text},
        {"2", "0", "marks.xlsx", sheet, sheet},
        {"3", "0", "clip.mp4", video, video},
        {"4", "0", "gone.doc", dir_.File("gone.doc"), ""},
    };
    // The result is 1 although two of the four items fail. Callers learn of the failures from the
    // shortened list and the log, not from the result. The items that stay keep their order.
    EXPECT_EQ(Public::DocumentConversion(&items, out()), 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Path, out() + "/lesson.txt.html");
    EXPECT_EQ(items[1].Path, out() + "/clip.mp4");
    // The sheet's copy stays in the folder although its item was dropped, because files are copied
    // before they are converted.
    for (const char* copied : {"lesson.txt", "marks.xlsx", "clip.mp4"}) {
        EXPECT_TRUE(fs::exists(out() + "/" + copied)) << copied;
    }
    EXPECT_TRUE(log_.Has("未安装office！"));
    EXPECT_TRUE(log_.Has("文件" + sheet + "转换成网页失败！"));
    EXPECT_TRUE(log_.Has("文件" + dir_.File("gone.doc") + "复制到" + out() + "/gone.doc失败！"));
}

TEST(SavedLessonFormatTest, NameUsesTheWeekBasedYear) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 30;
    t.tm_hour = 10;
    t.tm_min = 15;
    t.tm_sec = 20;
    // The weekday and the day of the year must be filled in by hand, because the week-based year
    // is worked out from them and not from month and day.
    t.tm_wday = 1;
    t.tm_yday = 364;
    // 30 December 2024 is a Monday in the first ISO week of 2025. The name therefore starts with
    // 2025 but keeps month 12 and day 30.
    EXPECT_EQ(SavedLessonFileName(t), "20251230101520.txt");
    t.tm_mon = 5;
    t.tm_mday = 3;
    t.tm_yday = 154;
    t.tm_wday = 1;
    // In the middle of the year the week-based year and the calendar year agree, so the name shows
    // the plain date.
    EXPECT_EQ(SavedLessonFileName(t), "20240603101520.txt");
}

TEST(SavedLessonFormatTest, PathsLoseTheirAccount) {
    struct Case {
        std::string path, kept;
    };
    // An account can stand in two places: after the path as "$user$password", which is cut from
    // FTP addresses whatever the case of the scheme, or before the host as "user:password@", which
    // is cut from HTTP addresses too. A "$" in an HTTP or local path belongs to the name and
    // stays.
    for (const Case& c : std::vector<Case>{
             {"ftp://10.0.0.5:21/rec/a.mp4$user$secret", "ftp://10.0.0.5:21/rec/a.mp4"},
             {"FTP://h:21/a$u$p", "FTP://h:21/a"},
             {"ftp://user:secret@h:21/a.mp4", "ftp://h:21/a.mp4"},
             {"http://u:p@h/x$y", "http://h/x$y"},
             {"/home/t/lesson/a$b.txt", "/home/t/lesson/a$b.txt"},
         }) {
        EXPECT_EQ(PathWithoutAccount(c.path), c.kept) << c.path;
    }
}

TEST(SavedLessonFormatTest, JsonFilesAreWrittenStyledAndReadBack) {
    testing::LogCapture log;
    crest::harness::TempDir dir("dpjson");
    Json::Value list(Json::arrayValue);
    Json::Value entry(Json::objectValue);
    entry["Source"] = "0";
    entry["Path"] = crest::text::Utf8ToAnsi("C:\\课件\\a\"b.ppt");
    entry["Name"] = crest::text::Utf8ToAnsi("课件");
    entry["ID"] = "7";
    list.append(entry);
    const std::string path = dir.File("l.txt");
    ASSERT_EQ(Public::WriteJsonFile(path, list), 1);
    // The keys come out sorted by name, not in the order they were set. Tabs indent the lines, CR
    // LF ends them, backslashes and quotes are escaped, and Chinese text stays as raw GBK bytes.
    EXPECT_EQ(ReadFile(path), "[\r\n\t{\r\n\t\t\"ID\" : \"7\",\r\n\t\t\"Name\" : \"" +
                                  crest::text::Utf8ToAnsi("课件") + "\",\r\n\t\t\"Path\" : \"" +
                                  crest::text::Utf8ToAnsi("C:\\\\课件\\\\a\\\"b.ppt") +
                                  "\",\r\n\t\t\"Source\" : \"0\"\r\n\t}\r\n]\r\n");
    Json::Value back;
    ASSERT_EQ(Public::ReadJsonFile(path, back), 1);
    // Equality after reading shows that the GBK bytes and the escapes survive the round trip
    // unchanged.
    EXPECT_EQ(back, list);
    // The folder "no" does not exist and is not created, so the write returns 0.
    EXPECT_EQ(Public::WriteJsonFile(dir.File("no/l.txt"), list), 0);
    EXPECT_TRUE(log.Has("Json文件无法打开！"));
    // The file opens but its JSON breaks off, which gives the same result 0 as other failures.
    // Only the log tells the two causes apart.
    ASSERT_TRUE(WriteFile(path, "[{"));
    EXPECT_EQ(Public::ReadJsonFile(path, back), 0);
    EXPECT_TRUE(log.Has("Json解析失败！"));
}

}  // namespace
}  // namespace deskpanel
