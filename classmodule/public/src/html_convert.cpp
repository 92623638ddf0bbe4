// Public's conversion of text materials into web pages, the encoding test,
// and the conversion of a whole material list.
#include "deskpanel/html_convert.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/codec/html_text.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/safe_paths.h"
#include "line_splitter.h"
#include "page_file.h"
#include "platform/text/codepage.h"
#include "text_source.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kFooter = "</pre></BODY></HTML>";

// IsValidUtf8's test over bytes that come in pieces: a sequence cut by the
// end of one piece goes on in the next.
class Utf8Check {
  public:
    // False from the first byte that fails on.
    bool Feed(const unsigned char* bytes, std::size_t length);
    bool ok() const { return ok_; }

  private:
    int follow_ = 0;  // continuation bytes still wanted
    bool ok_ = true;
};

// '&', '<' and '>' as entities, so the text shows as written in the pre block.
std::string Escape(const std::string& line) {
    return crest::codec::EscapeHtml(line, crest::codec::HtmlQuotes::kKeep);
}

// One UTF-8 sequence at a time, so what GBK cannot hold becomes '?', as the
// system conversion does with its default character.
std::string Utf8ToGbk(const std::string& utf8) {
    if (auto whole = crest::text::Convert(utf8, "UTF-8", "GBK")) return *whole;
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, utf8.size() - i);
        const auto piece = crest::text::Convert(utf8.substr(i, length), "UTF-8", "GBK");
        out += piece ? *piece : "?";
        i += length;
    }
    return out;
}

// Each line of `source` escaped into the page as it stands, piece by piece
// (no trail byte of a GBK character is '&', '<' or '>').
void WriteAnsiBody(TextSource& source, std::ostream& page) {
    LineSplitter lines([&](std::string_view text, bool ends_line) {
        page << Escape(std::string(text));
        if (ends_line) page << kLineEnd;
    });
    SplitLines(source, lines);
}

// Each line of UTF-8 `source` converted into the page, piece by piece
// without cutting a sequence.
void WriteUtf8Body(TextSource& source, std::ostream& page) {
    std::string carry;
    LineSplitter lines([&](std::string_view text, bool ends_line) {
        carry += text;
        const std::size_t whole = ends_line ? carry.size() : CompleteUtf8Prefix(carry);
        page << Escape(Utf8ToGbk(carry.substr(0, whole)));
        carry.erase(0, whole);
        if (ends_line) page << kLineEnd;
    });
    SplitLines(source, lines);
}

// UTF-16 units after the byte-order mark; a CR ends a line and the unit after
// it is skipped; the last line goes out without a line break. A long line
// goes out in pieces, never between the two halves of a surrogate pair.
void WriteUtf16Body(TextSource& raw, bool big_endian, std::ostream& page) {
    constexpr std::size_t kUnitsPerPiece = 16 * 1024;
    std::u16string units;
    auto flush = [&](bool line_end) {
        std::size_t take = units.size();
        if (!line_end && take > 0 && units[take - 1] >= 0xD800 && units[take - 1] <= 0xDBFF) --take;
        const std::string ansi = crest::text::Utf8ToAnsi(
            crest::text::Utf16ToUtf8(std::u16string_view(units).substr(0, take)));
        page << Escape(ansi);
        if (line_end) page << kLineEnd;
        units.erase(0, take);
    };
    std::vector<char> buffer(kTextPieceBytes);
    std::size_t skip = 2;  // the byte-order mark
    bool skip_next = false;
    int pending = -1;  // the first byte of a unit cut by a read
    for (std::size_t n; (n = raw.Read(buffer.data(), buffer.size())) > 0;) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(buffer[i]);
            if (skip > 0) {
                --skip;
                continue;
            }
            if (pending < 0) {
                pending = byte;
                continue;
            }
            const auto a = static_cast<unsigned char>(pending);
            pending = -1;
            const char16_t unit = big_endian ? static_cast<char16_t>((a << 8) | byte)
                                             : static_cast<char16_t>((byte << 8) | a);
            if (skip_next) {
                skip_next = false;
                continue;
            }
            if (unit == u'\r') {
                flush(true);
                skip_next = true;
                continue;
            }
            units += unit;
            if (units.size() >= kUnitsPerPiece) flush(false);
        }
    }
    flush(false);
}

std::string LowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A temporary file of its own for the UTF-8-with-mark conversion.
std::string UniqueTempFile() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "deskpanel-txt-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

}  // namespace

const char* TextEncodingName(int encoding) {
    switch (encoding) {
        case kTextUtf16Le:
            return "Unicode";
        case kTextUtf16Be:
            return "Unicode_Big_Endian";
        case kTextUtf8:
            return "UTF8";
        case kTextUtf8Bom:
            return "UTF8_BOM";
        default:
            return "ANSI";
    }
}

bool Utf8Check::Feed(const unsigned char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length && ok_; ++i) {
        const unsigned char byte = bytes[i];
        if (follow_ > 0) {
            ok_ = (byte & 0xC0) == 0x80;
            --follow_;
        } else if (byte < 0x80) {
            follow_ = 0;
        } else if (byte < 0xC0) {
            ok_ = false;
        } else if (byte < 0xE0) {
            follow_ = 1;
        } else if (byte < 0xF0) {
            follow_ = 2;
        } else {
            ok_ = false;
        }
    }
    return ok_;
}

bool IsValidUtf8(const unsigned char* bytes, std::size_t length) {
    Utf8Check check;
    return check.Feed(bytes, length);  // a sequence cut off by the end passes
}

int ConvertUtf8FileToAnsi(const std::string& source, const std::string& target) {
    TextSource in(source);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return 0;
    std::string collected;
    auto flush = [&](std::size_t bytes) {
        out << crest::text::Utf8ToAnsi(std::string_view(collected).substr(0, bytes));
        out.flush();
        collected.erase(0, bytes);
    };
    LineSplitter lines([&](std::string_view text, bool ends_line) {
        collected += text;
        if (ends_line) collected += kLineEnd;
        if (collected.size() >= 1024) flush(CompleteUtf8Prefix(collected));
    });
    char mark[3];
    if (in.ReadFull(mark, 3) == 3) SplitLines(in, lines);
    flush(collected.size());
    return 1;
}

std::string PagePathFor(const std::string& folder, const std::string& source) {
    const std::string name = SafeBaseName(source);
    return (!folder.empty() && folder.back() == '/' ? folder : folder + "/") + name + ".html";
}

std::string TextPageHeader() {
    const std::string header =
        "<HTML><head><style type='text/css'> body {border:0px; color:black; font-family: "
        "微软雅黑; /*font-size: 32px; */margin-top: 30px; margin-left: 28px; margin-right: "
        "28px; line-height:30px}</style></head><BODY style=\"word-break: normal; word-wrap: "
        "break-word \" oncontextmenu=self.event.returnValue=false><pre "
        "style=\"word-break:break-all;white-space:pre-wrap;\">";
    return crest::text::Utf8ToAnsi(header);
}

int Public::TypeJudge(std::string path) {
    const RoutineLog log("判断txt文件的编码格式函数", "TypeJudge");
    log.Entry();
    log.Value("文件路径:", path);
    TextSource file(path);
    unsigned char head[3] = {0, 0, 0};
    const std::size_t got = file.ReadFull(reinterpret_cast<char*>(head), 3);
    int encoding = kTextAnsi;
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
        encoding = kTextUtf16Le;
    } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
        encoding = kTextUtf16Be;
    } else if (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        encoding = kTextUtf8Bom;
    } else if (file.Rewind()) {
        Utf8Check check;
        std::vector<char> buffer(kTextPieceBytes);
        for (std::size_t n; (n = file.Read(buffer.data(), buffer.size())) > 0;) {
            if (!check.Feed(reinterpret_cast<const unsigned char*>(buffer.data()), n)) break;
        }
        if (check.ok()) encoding = kTextUtf8;
    }
    log.Exit();
    return encoding;
}

std::string Public::UTF8ToANSI(std::string utf8) {
    const RoutineLog log("UTF8转ANSI函数", "UTF8ToANSI");
    log.Entry();
    log.Value("UTF8字符串:", utf8);
    std::string ansi = Utf8ToGbk(utf8);
    log.Value("返回ANSI字符串:", crest::text::Convert(ansi, "GBK", "UTF-8").value_or(utf8));
    log.Exit();
    return ansi;
}

std::string Public::UnicodeToUTF8(std::string text) {
    const RoutineLog log("Unicode转UTF8函数", "UnicodeToUTF8");
    log.Entry();
    log.Value("Unicode字符串:", text);
    log.Value("返回UTF8字符串:", text);
    log.Exit();
    return text;
}

int Public::TxtToHtml(std::string source, std::string& folder) {
    const RoutineLog log("txt文件转html文件函数", "TxtToHtml");
    log.Entry();
    log.Value("源文件路径:", source);
    // Only a regular file: a named pipe or a device would hold the caller.
    TextSource in(source);
    if (!in.ok()) {
        log.Text(source + "无法打开！");
        return 0;
    }
    log.Text(source + "打开成功！");
    folder = PagePathFor(folder, source);
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        log.Exit();
        return 1;
    }
    PageFile page(folder);
    if (!page.is_open()) {
        log.Text(folder + "无法打开！");
        return 0;
    }
    log.Text(folder + "打开成功！");
    std::ostream& out = page.stream();
    out << TextPageHeader() << kLineEnd;
    const int encoding = TypeJudge(source);
    log.Text(std::string("源文件编码格式为") + TextEncodingName(encoding));
    switch (encoding) {
        case kTextAnsi:
            WriteAnsiBody(in, out);
            break;
        case kTextUtf8:
            WriteUtf8Body(in, out);
            break;
        case kTextUtf8Bom: {
            const std::string temp = UniqueTempFile();
            if (temp.empty() || ConvertUtf8FileToAnsi(source, temp) != 1) {
                log.Text(source + "无法打开！");
                if (!temp.empty()) fs::remove(temp, ec);
                return 0;
            }
            {
                TextSource converted(temp);
                WriteAnsiBody(converted, out);
            }
            fs::remove(temp, ec);
            break;
        }
        default: {
            TextSource raw(source);
            if (!raw.ok()) {
                log.Text(source + "无法打开！");
                return 0;  // the unfinished page is dropped
            }
            log.Text(source + "打开成功！");
            WriteUtf16Body(raw, encoding == kTextUtf16Be, out);
            break;
        }
    }
    out << kFooter << kLineEnd;
    if (!page.Commit()) {
        log.Text(folder + "无法打开！");
        return 0;
    }
    log.Exit();
    return 1;
}

int Public::DocumentConversion(std::vector<FileItem>* items, std::string folder) {
    const RoutineLog log("多个文件转换成网页函数", "DocumentConversion");
    log.Entry();
    log.Value("目标目录:", folder);
    if (items == nullptr) {
        log.Exit();
        return 1;
    }
    for (FileItem& item : *items) {
        const std::size_t dot = item.Path.rfind('.');
        const std::string extension =
            dot == std::string::npos ? std::string() : LowerAscii(item.Path.substr(dot));
        std::string copy;
        const bool safe_name = ChildPath(folder, item.Name, &copy);
        std::string result = folder;
        int converted = -1;  // -1: not a converted kind
        if (extension == ".txt") {
            converted = TxtToHtml(item.Path, result);
        } else if (extension == ".doc" || extension == ".docx" || extension == ".wps") {
            converted = WordToHtml(item.Path, result);
        } else if (extension == ".xls" || extension == ".xlsx") {
            converted = ExcelToHtml(item.Path, result);
        } else {
            result = safe_name ? copy : std::string();
        }
        if (converted >= 0) {
            log.Text("文件" + item.Path +
                     (converted == 1 ? "转换成网页成功！" : "转换成网页失败！"));
            if (converted != 1) result.clear();
        }
        if (safe_name && FileCopy(item.Path, copy) == 1) {
            log.Text("文件" + item.Path + "复制到" + copy + "成功！");
        } else {
            log.Text("文件" + item.Path + "复制到" + (safe_name ? copy : folder) + "失败！");
            // Not converted and not copied (a full disk): the lesson shows and
            // uploads the file itself rather than a copy that is not there.
            if (converted < 0 && safe_name) result = item.Path;
        }
        item.Path = result;
    }
    items->erase(std::remove_if(items->begin(), items->end(),
                                [](const FileItem& item) { return item.Path.empty(); }),
                 items->end());
    log.Exit();
    return 1;
}

}  // namespace deskpanel
