// Public's registry access and the detection of the document types that can
// be opened here.
#include <cstdlib>
#include <filesystem>

#include "deskpanel/module_state.h"
#include "deskpanel/office_settings.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "platform/text/codepage.h"

namespace deskpanel {
namespace {

namespace reg = crest::registry;

constexpr std::uint32_t kValueBuffer = 260;  // bytes: 129 characters and the terminator

std::string ClassKey(const std::string& class_name) { return "SOFTWARE\\Classes\\" + class_name; }

}  // namespace

// Gives the value as UTF-8 text. A key that cannot be opened, a value that cannot be read and a
// value that holds no text all come back as the same empty string, and the other methods here test
// only for that; the log alone tells the first two apart.
std::string Public::ReadRegedit(reg::Root root, std::string key, std::string valueName) {
    const RoutineLog log("读取注册表函数", "ReadRegedit");
    log.Entry();
    log.Value("读取的注册表路径:", key);
    log.Value("键的属性名:", valueName);
    reg::Key opened;
    if (!reg::Ok(reg::OpenKey(root, key, reg::Access::kRead, &opened))) {
        log.Text("打开注册表失败！");
        return {};
    }
    log.Text("打开注册表成功！");
    char buffer[kValueBuffer];
    // Goes in as the room in the buffer and is read afterwards as the number of bytes delivered,
    // so it has to be set before each query.
    std::uint32_t size = sizeof buffer;
    reg::ValueType type = reg::ValueType::kNone;
    std::string text;
    if (reg::Ok(opened.QueryValue(valueName, &type, buffer, &size))) {
        // Clearing the lowest bit drops an odd last byte, so the decoder gets whole two-byte
        // units: 7 bytes are cut to 6, which is three units.
        text = crest::text::Utf16LeToUtf8(std::string_view(buffer, size & ~1u));
        // The stored text may carry its own terminator. Left in the std::string, it would count as
        // a character and spoil later joins such as the path built by ClassKey.
        const std::size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        log.Text("读取子键成功！");
    } else {
        log.Text("读取子键失败！");
    }
    log.Exit();
    return text;
}

int Public::WriteRegedit(std::string extensionKey, std::string valueName, unsigned value) {
    const RoutineLog log("写入注册表函数", "WriteRegedit");
    log.Entry();
    log.Value("读取的注册表路径:", extensionKey);
    log.Value("键的属性名:", valueName);
    log.Value("键值:", std::to_string(value));
    // The extension's key does not hold the setting itself; its text names a class, and that name
    // leads to the second key below SOFTWARE\Classes.
    const std::string class_name = ReadRegedit(reg::Root::kLocalMachine, extensionKey, "");
    log.Value("读取的注册表数值:", class_name);
    if (class_name.empty()) return 0;
    reg::Key key;
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, ClassKey(class_name), reg::Access::kAll,
                              &key))) {
        reg::CreateKey(reg::Root::kLocalMachine, extensionKey, reg::Access::kWrite, &key);
    }
    if (key.is_open()) key.SetDword(valueName, value);
    log.Exit();
    return 1;
}

// Takes the number after the last dot of the program ID, so Word.Application.16 gives 16. A text
// without a dot is parsed from its start. The result is -1 when there is no program ID and 0 when
// the parsed part does not begin with a number.
int Public::GetVersion_Word_Excel_Wps(std::string curVerKey) {
    const RoutineLog log("获取word、Excel、Wps版本函数", "GetVersion_Word_Excel_Wps");
    log.Entry();
    const std::string prog_id = ReadRegedit(reg::Root::kClassesRoot, curVerKey, "");
    if (prog_id.empty()) return -1;
    const std::size_t dot = prog_id.rfind('.');
    const int version = std::atoi(prog_id.c_str() + (dot == std::string::npos ? 0 : dot + 1));
    log.Exit();
    return version;
}

// Despite the name no version number is returned: 1 means that the extension names a class and
// that the class has a key which can be opened, 0 that either step failed.
int Public::GetVersion_Pdf_Ppt(std::string extensionKey) {
    const RoutineLog log("获取Pdf和Ppt版本函数", "GetVersion_Pdf_Ppt");
    log.Entry();
    const std::string class_name = ReadRegedit(reg::Root::kLocalMachine, extensionKey, "");
    if (class_name.empty()) return 0;
    reg::Key key;
    // Opened for reading merely to learn whether the key is there; nothing is read from it.
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, ClassKey(class_name), reg::Access::kRead,
                              &key))) {
        log.Text("打开注册表失败！");
        return 0;
    }
    log.Exit();
    return 1;
}

void Public::FileTypeJude() {
    const RoutineLog log("软件支持的文件类型判断函数", "FileTypeJude");
    log.Entry();
    // Documents are converted by LibreOffice here, which opens the Word, Excel,
    // PowerPoint, WPS and PDF types alike.
    const std::string soffice = FindSoffice();
    // One test decides for all eight extensions together, so they are added as a group or not at
    // all.
    if (!soffice.empty()) {
        log.Value("已安装LibreOffice！", soffice);
        for (const char* extension :
             {".wps", ".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx", ".pdf"}) {
            AppendSupportedExtension(extension);
        }
    } else {
        log.Text("未安装LibreOffice！");
    }
    // The shell's per-type flags are left alone: they would change how every
    // program of the machine opens these types.
    log.Text("不修改文件类型的打开方式标志。");
    log.Exit();
}

int Public::IsWpsInstall() {
    const RoutineLog log("判断本机是否安装WPS", "IsWpsInstall");
    log.Entry();
    const std::string root = ReadRegedit(reg::Root::kCurrentUser,
                                         "Software\\Kingsoft\\Office\\6.0\\common", "InstallRoot");
    log.Value("返回WPS安装路径:", root);
    // With an error code passed in, a missing or unreadable path gives false instead of throwing
    // an exception.
    std::error_code ec;
    // The registry entry alone is not enough: the program file must also be on disk, which rules
    // out an entry left behind by a removed installation.
    const bool found = std::filesystem::is_regular_file(root + "/office6/wps", ec);
    log.Exit();
    return found ? 1 : 0;
}

}  // namespace deskpanel
