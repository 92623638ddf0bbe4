#pragma once
// The component's registry class: keys and values named by one path text
// ("HKEY_LOCAL_MACHINE\SOFTWARE\...\Login"). Methods answer with a failure
// result; a step that fails unexpectedly (a path without a backslash, a count
// that does not fit) is written to the dated error log
// "<component folder>/ErrLog/Venvue错误日志(YYYY年MM月DD日).log".
// Keys are opened for reading where the method only reads.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "common/log/clock.h"
#include "platform/registry/registry.h"

namespace gatepass {

// A value as GetKeyValueCR reads it: none, a text (REG_SZ) or a number (REG_DWORD).
using RegValue = std::variant<std::monostate, std::string, std::int32_t>;

// The error log could not be written: the one failure that leaves a method
// as an exception, for the login window to report as an unexpected failure.
class RegErrLogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Cls_RegEdit {
  public:
    // `component_folder`: where "ErrLog" goes; empty means the data folder.
    explicit Cls_RegEdit(std::string component_folder = {},
                         std::shared_ptr<const crest::log::Clock> clock = nullptr);

    // -1 when the key exists afterwards (made or already there), 0 on failure.
    std::int32_t CreatKeyCR(const std::string& path);
    // True only for an existing REG_DWORD value that can be read.
    bool IsExistKeyValue(const std::string& path, const std::string& name);
    RegValue GetKeyValueCR(const std::string& path, const std::string& name);
    // True when the key (with all its subkeys) is gone. A root is never deleted.
    bool DeleteKeyCR(const std::string& path);
    bool DeleteKeyValueCR(const std::string& path, const std::string& name);
    bool IsExistKeyCR(const std::string& path);
    // Direct subkeys; 0 when the key cannot be opened or there are more than 32767.
    std::int16_t SubKeyCount(const std::string& path);
    // Create the key when missing, then write the value.
    bool SetStringValueCR(const std::string& path, const std::string& name,
                          const std::string& text);
    bool SetLongValueCR(const std::string& path, const std::string& name, std::int32_t value);

    // The error log's file for today.
    std::string ErrLogFile() const;

  private:
    struct Target {
        std::optional<crest::registry::Root> root;  // nullopt: the null key
        std::string subkey;
    };
    Target GethKey(const std::string& path, const char* method);
    bool Open(const Target& target, crest::registry::Access access, crest::registry::Key* out);
    bool DeleteSubKeyTree(const crest::registry::Key& parent, const std::string& name);
    // Throws RegErrLogError when the entry cannot be written.
    void WriteRegErrLog(const std::string& method, const std::string& description);

    std::string folder_;
    std::shared_ptr<const crest::log::Clock> clock_;
};

}  // namespace gatepass
