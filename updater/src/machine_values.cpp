/*
 * Reads string values under the local machine root of the registry, trying twice before giving up.
 * The two readers without an out parameter return an empty string both for a failed read and for
 * an empty value.
 */
#include "patchpull/machine_values.h"

#include "patchpull/agent_settings.h"
#include "platform/registry/registry.h"
#include "platform/text/codepage.h"

namespace patchpull {
namespace {

namespace reg = crest::registry;

constexpr std::size_t kMaxUnits = 129;

bool ReadOnce(const char* key, const char* name, std::string* out) {
    reg::Key opened;
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, key, reg::Access::kRead, &opened)))
        return false;
    std::string text;
    if (!reg::Ok(opened.GetString(name, &text))) return false;
    // The limit counts UTF-16 units, not bytes: 129 units pass, 130 fail.
    if (crest::text::Utf16Length(text) > kMaxUnits) return false;
    *out = std::move(text);
    return true;
}

}  // namespace

bool ReadMachineString(const char* key, const char* name, std::string* out) {
    // Cleared first, so that no old text survives when both tries fail.
    out->clear();
    return ReadOnce(key, name, out) || ReadOnce(key, name, out);
}

std::string ReadServerAddress() {
    std::string text;
    ReadMachineString(kWebServiceKey, "WebServiceIP", &text);
    return text;
}

std::string ReadInstalledVersion() {
    std::string text;
    ReadMachineString(kWebServiceKey, "AutoUpdateFileVersion", &text);
    return text;
}

}  // namespace patchpull
