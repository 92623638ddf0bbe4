// Word and Excel documents as web pages through LibreOffice headless. The
// documents are made here by LibreOffice itself from a text and a CSV file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include "deskpanel/html_convert.h"
#include "deskpanel/office_settings.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"
#include "log_capture.h"
#include "platform/registry/registry.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;

// The tests share state that outlives a single test: the office path in the registry, the time
// limit and the failure notice. SetUp sets the path again before each test, and TearDown puts the
// other two back.
class OfficeConvertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetSoffice("");  // found on PATH
        // A skip in SetUp keeps the test body from running, so no test here fails merely because
        // the program is absent. TearDown still runs.
        if (FindSoffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
        fs::create_directories(out());
    }
    void TearDown() override {
        SetOfficeConversionTimeLimit(std::chrono::seconds(120));
        // One test installs a notice that refers to a vector on its own stack. It has to be
        // removed before a later conversion could call it.
        SetConversionFailureNotice({});
    }
    // `source` converted by LibreOffice into `format` beside it.
    std::string Make(const std::string& name, const std::string& text, const std::string& format,
                     const std::vector<std::string>& extra = {}) {
        const std::string source = dir_.File(name);
        EXPECT_TRUE(WriteFile(source, text));
        // LibreOffice gets its own profile folder inside the test's folder. With a shared profile,
        // a LibreOffice that is already running could take over the request or block it.
        std::vector<std::string> argv = {
            FindSoffice(), "-env:UserInstallation=file://" + dir_.File("maker"),
            "--headless",  "--convert-to",
            format,        "--outdir",
            dir_.path()};
        // Extra options such as the import filter must stand before the source file, which comes
        // last.
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(source);
        const auto run = crest::harness::RunCommand(argv, std::chrono::seconds(120));
        // LibreOffice names its result after the source's stem, so "marks.csv" made into "xlsx" is
        // expected as "marks.xlsx". The test looks for this file and not at the exit code, and
        // shows the program's output if the file is absent.
        const std::string made = dir_.File(fs::path(name).stem().string() + "." + format);
        EXPECT_TRUE(fs::exists(made)) << run.output;
        return made;
    }
    // This only builds the path. SetUp has created the folder, and the conversions are given its
    // path.
    std::string out() const { return dir_.File("pages"); }
    static void SetSoffice(const std::string& path) {
        namespace reg = crest::registry;
        reg::Key key;
        ASSERT_TRUE(reg::Ok(
            reg::CreateKey(reg::Root::kLocalMachine, kOfficeSettingsKey, reg::Access::kAll, &key)));
        ASSERT_TRUE(reg::Ok(key.SetString(kSofficePathValue, path)));
    }
    // Counts the run folders that conversions keep in the system's temporary folder. It looks at
    // the whole folder, so a conversion running in another process at the same time would be
    // counted too.
    static int LeftoverRunFolders() {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
            if (entry.path().filename().string().rfind("crest-office-", 0) == 0) ++count;
        }
        return count;
    }

    crest::harness::TempDir dir_{"dpoffice"};
    testing::LogCapture log_;
};

TEST_F(OfficeConvertTest, WordAndExcelDocumentsBecomePagesInParallel) {
    const std::string docx = Make("lesson.txt", "Photosynthesis lesson plan\n光合作用\n", "docx");
    const std::string xlsx =
        Make("marks.csv", "Name,Score\nAlice,90\nZhang,85\n", "xlsx", {"--infilter=CSV:44,34,76"});
    // Each thread gets its own path and result variable, so the two share nothing in this test.
    // The values are read only after both joins.
    std::string word_page = out();
    std::string sheet_page = out();
    int word = 0;
    int sheet = 0;
    std::thread a([&] { word = Public::WordToHtml(docx, word_page); });
    std::thread b([&] { sheet = Public::ExcelToHtml(xlsx, sheet_page); });
    a.join();
    b.join();
    ASSERT_EQ(word, 1);
    ASSERT_EQ(sheet, 1);
    // The page's name keeps the document's extension, so "lesson.docx" and a "lesson.txt" in the
    // same folder would get different pages.
    EXPECT_EQ(word_page, out() + "/lesson.docx.html");
    EXPECT_EQ(sheet_page, out() + "/marks.xlsx.html");
    const std::string word_html = ReadFile(word_page);
    EXPECT_NE(word_html.find("Photosynthesis lesson plan"), std::string::npos);
    EXPECT_NE(word_html.find("光合作用"), std::string::npos);
    const std::string sheet_html = ReadFile(sheet_page);
    EXPECT_NE(sheet_html.find("Alice"), std::string::npos);
    EXPECT_NE(sheet_html.find("85"), std::string::npos);
    EXPECT_EQ(LeftoverRunFolders(), 0);

    // Converted once: the page is reused without starting the office suite.
    SetSoffice("/nonexistent/soffice");
    std::string again = out();
    EXPECT_EQ(Public::WordToHtml(docx, again), 1);
    EXPECT_EQ(again, word_page);

    // Through the list conversion as well.
    std::vector<FileItem> items = {{"1", "0", "lesson.docx", docx, docx}};
    // The office path is still the missing one, so the list conversion too can only keep this item
    // by finding the page already made.
    EXPECT_EQ(Public::DocumentConversion(&items, out()), 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Path, word_page);
}

TEST_F(OfficeConvertTest, AnyNameThatFitsTheFileSystemConverts) {
    const std::string made = Make("plain.txt", "Lesson text 课文\n", "docx");
    // The limit is in bytes, and each of these characters takes three. The loop stops at 234 bytes
    // (78 characters), one "n" and the five bytes of ".docx" then make exactly 240, and the page's
    // ".html" brings it to 245, still below the usual limit of 255.
    std::string long_name;
    while (long_name.size() + 3 + 5 <= 240) long_name += "课";
    long_name += std::string(240 - 5 - long_name.size(), 'n') + ".docx";
    ASSERT_EQ(long_name.size(), 240u);
    // The second name starts with bytes that are not valid UTF-8. File names on Linux are plain
    // bytes, so such a name must work as well.
    for (const std::string& name : {long_name, std::string("\xFF\xFE\xBF\xCE lesson.docx")}) {
        // The trace shows the length, because the names are very long or not printable.
        SCOPED_TRACE(name.size());
        const std::string source = dir_.File(name);
        fs::copy_file(made, source);
        std::string page = out();
        ASSERT_EQ(Public::WordToHtml(source, page), 1) << log_.Text();
        // The name must come back byte for byte in the page's path, whatever name the conversion
        // uses internally.
        EXPECT_EQ(page, out() + "/" + name + ".html");
        EXPECT_NE(ReadFile(page).find("Lesson text"), std::string::npos);
    }
    EXPECT_EQ(LeftoverRunFolders(), 0);
}

// A document of a few hundred kilobytes whose text inflates to 400 MB.
std::string MakeZipBomb(const std::string& path) {
    // The script writes one block again and again instead of holding the whole text in memory. A
    // paragraph has 1033 bytes and a block 400 of them, 413200 bytes, so 1015 blocks make up the
    // 400 MB. Repeated text packs very well, which keeps the file small.
    const char* script = R"PY(import sys, zipfile
w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    z.writestr("_rels/.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    with z.open("word/document.xml", "w", force_zip64=True) as doc:
        doc.write(('<?xml version="1.0"?><w:document xmlns:w="%s"><w:body>' % w).encode())
        paragraph = ("<w:p><w:r><w:t>" + "bomb " * 200 + "</w:t></w:r></w:p>").encode()
        block = paragraph * 400
        for _ in range(400 * 1024 * 1024 // len(block)):
            doc.write(block)
        doc.write(b"</w:body></w:document>")
)PY";
    // With "-c" the script itself is the program text, and the path after it arrives as
    // sys.argv[1].
    const auto run = crest::harness::RunCommand({"/usr/bin/python3", "-c", script, path},
                                                std::chrono::seconds(120));
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return path;
}

// A set is sorted, so two snapshots can be compared whatever order the folder is listed in. The
// comparison needs the temporary folder to be left alone by other programs in the meantime.
std::set<std::string> TempEntries() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST_F(OfficeConvertTest, AConversionStoppedAtTheLimitLeavesNothingInTheTemporaryFolder) {
    const std::string bomb = MakeZipBomb(dir_.File("bomb.docx"));
    // The snapshot is taken after the document is made and before the conversion starts, so a
    // difference comes from the conversion.
    const std::set<std::string> before = TempEntries();
    // Long enough for LibreOffice to start and open the document, too short to finish it.
    SetOfficeConversionTimeLimit(std::chrono::seconds(8));
    std::string page = out();
    EXPECT_EQ(Public::WordToHtml(bomb, page), 0);
    EXPECT_TRUE(log_.Has("转换超时"));
    // The path has been changed to the page's name even though the conversion failed. If it still
    // named the output folder, which SetUp created, this check would fail.
    EXPECT_FALSE(fs::exists(page));
    EXPECT_EQ(TempEntries(), before);
}

TEST_F(OfficeConvertTest, AFailedConversionLeavesNoPageAndIsReported) {
    const std::string xlsx = Make("sheet.csv", "a,b\n1,2\n", "xlsx");
    std::vector<std::string> notices;
    // The notice gets the bare file name and not the path, as the comparison with "sheet.xlsx"
    // shows.
    SetConversionFailureNotice([&](const std::string& name) { notices.push_back(name); });
    // One millisecond is too short for LibreOffice even to start, so the limit is sure to be
    // reached.
    SetOfficeConversionTimeLimit(std::chrono::milliseconds(1));
    std::string page = out();
    EXPECT_EQ(Public::ExcelToHtml(xlsx, page), 0);
    // Unlike the text conversion, this one sets the page's path before it knows the outcome. A
    // caller must not take a changed path as a sign of success.
    EXPECT_EQ(page, out() + "/sheet.xlsx.html");
    EXPECT_FALSE(fs::exists(page));
    EXPECT_EQ(notices, std::vector<std::string>{"sheet.xlsx"});
    EXPECT_TRUE(log_.Has("文件另存为失败！"));
    EXPECT_TRUE(log_.Has("转换超时"));
    EXPECT_EQ(LeftoverRunFolders(), 0);

    // The normal limit comes back first, so the next failure is due to the missing document and
    // not to the time limit.
    SetOfficeConversionTimeLimit(std::chrono::seconds(120));
    std::string missing = out();
    EXPECT_EQ(Public::WordToHtml(dir_.File("none.docx"), missing), 0);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(notices.size(), 1u);  // Word failures show no notice
}

}  // namespace
}  // namespace deskpanel
