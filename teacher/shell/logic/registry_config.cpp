#include "shell/registry_config.h"

#include <glog/logging.h>

#include <cstring>
#include <utility>

#include "platform/text/codepage.h"

namespace lectern {

namespace reg = crest::registry;

namespace {

// The query buffer of the reads: 260 bytes, 129 UTF-16 characters and a NUL.
constexpr std::uint32_t kReadBufferBytes = 260;

struct DefaultValue {
    const char* name;
    const char* text;
};

struct DefaultKey {
    const char* subkey;
    std::initializer_list<DefaultValue> values;
};

}  // namespace

std::string ReadRegString(reg::Root root, int /*ignored*/, std::string_view subkey,
                          std::string_view value_name) {
    reg::Key key;
    if (!reg::Ok(reg::OpenKey(root, subkey, reg::Access::kRead, &key))) {
        reg::Key created;
        reg::CreateKey(root, subkey, reg::Access::kWrite, &created);
        return {};
    }
    char buffer[kReadBufferBytes] = {};
    std::uint32_t size = sizeof(buffer);
    if (!reg::Ok(key.QueryValue(value_name, nullptr, buffer, &size))) return {};
    std::size_t units = size / 2;
    std::size_t end = 0;
    while (end < units && (buffer[2 * end] != 0 || buffer[2 * end + 1] != 0)) ++end;
    return crest::text::Utf16LeToUtf8(std::string_view(buffer, 2 * end));
}

bool WriteRegString(std::string_view subkey, std::string_view value_name, std::string_view text) {
    reg::Key key;
    reg::Status status = reg::OpenKey(reg::Root::kLocalMachine, subkey, reg::Access::kWrite, &key);
    if (!reg::Ok(status))
        status = reg::CreateKey(reg::Root::kLocalMachine, subkey, reg::Access::kWrite, &key);
    if (reg::Ok(status)) status = key.SetString(value_name, text);
    if (!reg::Ok(status)) {
        LOG(WARNING) << "WriteRegString " << subkey << " : " << value_name
                     << " failed: " << reg::StatusText(status);
        return false;
    }
    return true;
}

void EnsureCresthallKeys() {
    static const DefaultKey kKeys[] = {
        {kBoardKey, {{"BoardName", ""}, {"BoardPath", ""}}},
        {kBoothsKey, {{"intCheck", "1"}}},
        {kDoridedKey, {{"intCheck", ""}}},
        {kLoginKey,
         {{"LoginKind", ""},
          {"LoginMethod", ""},
          {"LoginPwd", ""},
          {"LoginType", ""},
          {"NotesUserInfo", ""},
          {"UserName", ""},
          {"UserPwd", ""},
          {"SignalSource", ""},
          {"ElectBrush", ""}}},
        {kRecordKey, {{"Recording", ""}}},
        {kTabletsKey, {{"intCheck", "0"}, {"Mac", ""}}},
        {kWebServiceKey, {{"WebServiceIP", ""}, {"WebServicePort", ""}}},
        {kVersionKey, {{"Working", ""}}},
    };
    reg::Key product;
    reg::CreateKey(reg::Root::kLocalMachine, kCresthallKey, reg::Access::kWrite, &product);
    for (const DefaultKey& key : kKeys) {
        reg::Key subkey;
        reg::CreateKey(reg::Root::kLocalMachine, key.subkey, reg::Access::kWrite, &subkey);
        for (const DefaultValue& value : key.values)
            WriteRegString(key.subkey, value.name, value.text);
    }
}

void EnsureLecternKeys() {
    static const DefaultValue kValues[] = {
        {"ClassName", "Corvel讲课1班"}, {"ClassPassWord", ""},
        {"FtpPath", "C:\\CRFTP"},       {"FtpPort", "8221"},
        {"HttpPort", "8002"},           {"SoftwareVersion", ""},
    };
    reg::Key program;
    reg::CreateKey(reg::Root::kLocalMachine, kLecternKey, reg::Access::kWrite, &program);
    for (const DefaultValue& value : kValues) WriteRegString(kLecternKey, value.name, value.text);
}

bool CanOpenKeyForWrite(std::string_view subkey) {
    reg::Key key;
    return reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, subkey, reg::Access::kWrite, &key));
}

void EnsureRegistryDefaults() {
    if (!CanOpenKeyForWrite(kCresthallKey)) EnsureCresthallKeys();
    if (!CanOpenKeyForWrite(kLecternKey)) EnsureLecternKeys();
}

}  // namespace lectern
