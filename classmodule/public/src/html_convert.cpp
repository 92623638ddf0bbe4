// Public's conversion of text materials into web pages, the encoding test,
// and the conversion of a whole material list.
#include "deskpanel/html_convert.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/safe_paths.h"
#include "page_file.h"
#include "platform/text/codepage.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kFooter = "</pre></BODY></HTML>";

std::string Escape(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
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

// Lines as a text-mode read gives them: split at LF, a CR before it dropped.
template <typename Each>
void ForEachLine(std::istream& in, Each each) {
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        each(line);
    }
}

void WriteLine(std::ostream& page, const std::string& ansi) { page << Escape(ansi) << kLineEnd; }

// UTF-16 units after the byte-order mark; a CR ends a line and the unit after
// it is skipped; the last line goes out without a line break.
void WriteUtf16Body(std::istream& raw, bool big_endian, std::ostream& page) {
    raw.seekg(2);
    std::u16string units;
    auto flush = [&](bool line_end) {
        const std::string ansi = crest::text::Utf8ToAnsi(crest::text::Utf16ToUtf8(units));
        page << Escape(ansi);
        if (line_end) page << kLineEnd;
        units.clear();
    };
    char pair[2];
    bool skip_next = false;
    while (raw.read(pair, 2)) {
        const auto a = static_cast<unsigned char>(pair[0]);
        const auto b = static_cast<unsigned char>(pair[1]);
        const char16_t unit =
            big_endian ? static_cast<char16_t>((a << 8) | b) : static_cast<char16_t>((b << 8) | a);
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

bool IsValidUtf8(const unsigned char* bytes, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        const unsigned char lead = bytes[i];
        std::size_t follow = 0;
        if (lead < 0x80) {
            follow = 0;
        } else if (lead < 0xC0) {
            return false;
        } else if (lead < 0xE0) {
            follow = 1;
        } else if (lead < 0xF0) {
            follow = 2;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= follow; ++k) {
            if (i + k >= length) return true;  // cut off by the end: accepted
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        }
        i += follow + 1;
    }
    return true;
}

int ConvertUtf8FileToAnsi(const std::string& source, const std::string& target) {
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return 0;
    if (in.is_open()) in.ignore(3);
    std::string collected;
    auto flush = [&] {
        out << crest::text::Utf8ToAnsi(collected);
        out.flush();
        collected.clear();
    };
    if (in.is_open()) {
        ForEachLine(in, [&](const std::string& line) {
            collected += line;
            collected += kLineEnd;
            if (collected.size() >= 1024) flush();
        });
    }
    flush();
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
    std::ifstream file(path, std::ios::binary);
    unsigned char head[3] = {0, 0, 0};
    std::size_t got = 0;
    if (file.is_open()) {
        file.read(reinterpret_cast<char*>(head), 3);
        got = static_cast<std::size_t>(file.gcount());
    }
    int encoding = kTextAnsi;
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
        encoding = kTextUtf16Le;
    } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
        encoding = kTextUtf16Be;
    } else if (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
        encoding = kTextUtf8Bom;
    } else if (file.is_open()) {
        file.clear();
        file.seekg(0);
        std::ostringstream all;
        all << file.rdbuf();
        const std::string bytes = all.str();
        if (IsValidUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
            encoding = kTextUtf8;
        }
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
    std::ifstream in(source, std::ios::binary);
    std::error_code ec;
    if (!in.is_open() || fs::is_directory(source, ec)) {
        log.Text(source + "无法打开！");
        return 0;
    }
    log.Text(source + "打开成功！");
    folder = PagePathFor(folder, source);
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
            ForEachLine(in, [&](const std::string& line) { WriteLine(out, line); });
            break;
        case kTextUtf8:
            ForEachLine(in, [&](const std::string& line) { WriteLine(out, Utf8ToGbk(line)); });
            break;
        case kTextUtf8Bom: {
            const std::string temp = UniqueTempFile();
            if (temp.empty() || ConvertUtf8FileToAnsi(source, temp) != 1) {
                log.Text(source + "无法打开！");
                if (!temp.empty()) fs::remove(temp, ec);
                return 0;
            }
            std::ifstream converted(temp, std::ios::binary);
            ForEachLine(converted, [&](const std::string& line) { WriteLine(out, line); });
            converted.close();
            fs::remove(temp, ec);
            break;
        }
        default: {
            std::ifstream raw(source, std::ios::binary);
            if (!raw.is_open()) {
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
