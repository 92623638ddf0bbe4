#include "gatepass/cls_reg_edit.h"

#include <cstdio>

#include "common/log/daily_log.h"
#include "common/log/daily_log_kinds.h"
#include "platform/proc/folders.h"
#include "platform/text/codepage.h"

namespace gatepass {
namespace {

using crest::registry::Access;
using crest::registry::Key;
using crest::registry::Ok;
using crest::registry::ValueType;

constexpr const char* kErrLogPattern = "Venvue错误日志(%Y年%m月%d日).log";

}  // namespace

Cls_RegEdit::Cls_RegEdit(std::string component_folder,
                         std::shared_ptr<const crest::log::Clock> clock)
    : folder_(component_folder.empty() ? crest::proc::DataFolder() : std::move(component_folder)),
      clock_(clock ? std::move(clock) : crest::log::DefaultClock()) {}

std::string Cls_RegEdit::ErrLogFile() const {
    return crest::log::DailyLog(crest::log::ErrLogOptions(folder_, kErrLogPattern), clock_)
        .CurrentFile();
}

void Cls_RegEdit::WriteRegErrLog(const std::string& method, const std::string& description) {
    crest::log::DailyLog log(crest::log::ErrLogOptions(folder_, kErrLogPattern), clock_);
    crest::log::LocalTime now = clock_->Now();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d时%02d分%02d秒", now.hour, now.minute, now.second);
    std::string entry = std::string(stamp) + "\r\n Cls_RegEdit." + method + "->" + description;
    if (log.Write(entry) != 0)
        throw RegErrLogError("the error log " + log.CurrentFile() + " cannot be written");
}

Cls_RegEdit::Target Cls_RegEdit::GethKey(const std::string& path, const char* method) {
    Target target;
    std::size_t slash = path.find('\\');
    if (slash == std::string::npos) {
        WriteRegErrLog("GethKey", "the key path \"" + path +
                                      "\" has no backslash after its root (" + std::string(method) +
                                      ")");
        target.subkey = path;
        return target;
    }
    target.root = crest::registry::RootFromName(std::string_view(path).substr(0, slash));
    target.subkey = path.substr(slash + 1);
    return target;
}

bool Cls_RegEdit::Open(const Target& target, Access access, Key* out) {
    if (!target.root) return false;
    return Ok(crest::registry::OpenKey(Key(*target.root), target.subkey, access, out));
}

std::int32_t Cls_RegEdit::CreatKeyCR(const std::string& path) {
    Target target = GethKey(path, "CreatKeyCR");
    if (!target.root) return 0;
    Key key;
    return Ok(crest::registry::CreateKey(Key(*target.root), target.subkey, Access::kAll, &key)) ? -1
                                                                                                : 0;
}

bool Cls_RegEdit::IsExistKeyValue(const std::string& path, const std::string& name) {
    Key key;
    if (!Open(GethKey(path, "IsExistKeyValue"), Access::kRead, &key)) return false;
    ValueType type = ValueType::kNone;
    if (!Ok(key.QueryValue(name, &type, nullptr, nullptr)) || type != ValueType::kDword)
        return false;
    std::uint32_t value = 0;
    return Ok(key.GetDword(name, &value));
}

RegValue Cls_RegEdit::GetKeyValueCR(const std::string& path, const std::string& name) {
    Key key;
    if (!Open(GethKey(path, "GetKeyValueCR"), Access::kRead, &key)) return {};
    crest::registry::Value value;
    if (!Ok(key.GetValue(name, &value))) return {};
    if (value.type == ValueType::kSz) {
        if (value.data.empty()) return {};
        std::size_t units = value.data.size() / 2;
        std::size_t end = 0;
        while (end < units && (value.data[2 * end] != 0 || value.data[2 * end + 1] != 0)) ++end;
        return crest::text::Utf16LeToUtf8(std::string_view(value.data).substr(0, 2 * end));
    }
    if (value.type == ValueType::kDword) {
        if (value.data.size() != 4) return {};
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number =
                (number << 8) | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
        return static_cast<std::int32_t>(number);
    }
    return {};
}

bool Cls_RegEdit::DeleteSubKeyTree(const Key& parent, const std::string& name) {
    Key key;
    if (!Ok(crest::registry::OpenKey(parent, name, Access::kAll, &key))) return false;
    if (Ok(crest::registry::DeleteKey(key, ""))) return true;
    std::string first;
    while (Ok(key.EnumKey(0, &first)) && DeleteSubKeyTree(key, first)) {
    }
    return Ok(crest::registry::DeleteKey(key, ""));
}

bool Cls_RegEdit::DeleteKeyCR(const std::string& path) {
    Target target = GethKey(path, "DeleteKeyCR");
    // An empty subkey path names a root: never wipe a whole root.
    if (target.subkey.find_first_not_of('\\') == std::string::npos) return false;
    Key key;
    if (!Open(target, Access::kAll, &key)) return false;
    if (Ok(crest::registry::DeleteKey(key, ""))) return true;
    return DeleteSubKeyTree(key, "");
}

bool Cls_RegEdit::DeleteKeyValueCR(const std::string& path, const std::string& name) {
    Key key;
    if (!Open(GethKey(path, "DeleteKeyValueCR"), Access::kAll, &key)) return false;
    return Ok(key.DeleteValue(name));
}

bool Cls_RegEdit::IsExistKeyCR(const std::string& path) {
    Key key;
    return Open(GethKey(path, "IsExistKeyCR"), Access::kRead, &key);
}

std::int16_t Cls_RegEdit::SubKeyCount(const std::string& path) {
    Key key;
    if (!Open(GethKey(path, "SubKeyCount"), Access::kRead, &key)) return 0;
    std::uint32_t count = 0;
    std::string name;
    while (Ok(key.EnumKey(count, &name))) ++count;
    if (count > 32767) {
        WriteRegErrLog("SubKeyCount", "overflow: " + std::to_string(count) + " subkeys");
        return 0;
    }
    return static_cast<std::int16_t>(count);
}

bool Cls_RegEdit::SetStringValueCR(const std::string& path, const std::string& name,
                                   const std::string& text) {
    if (!IsExistKeyCR(path)) CreatKeyCR(path);
    Key key;
    if (!Open(GethKey(path, "SetStringValueCR"), Access::kAll, &key)) return false;
    std::string bytes = crest::text::Utf8ToUtf16Le(text);
    return Ok(
        key.SetValue(name, ValueType::kSz, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
}

bool Cls_RegEdit::SetLongValueCR(const std::string& path, const std::string& name,
                                 std::int32_t value) {
    if (!IsExistKeyCR(path)) CreatKeyCR(path);
    Key key;
    if (!Open(GethKey(path, "SetLongValueCR"), Access::kAll, &key)) return false;
    return Ok(key.SetDword(name, static_cast<std::uint32_t>(value)));
}

}  // namespace gatepass
