#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "common/log/mask.h"

namespace crest::log {
namespace {

struct SecretValues {
    std::shared_mutex mutex;          // guards values
    std::vector<std::string> values;  // longest first, so a value inside another is not split
    std::atomic<bool> any{false};
};

// Never destroyed: log lines are written until the very end of the process.
SecretValues& Values() {
    static SecretValues* const values = new SecretValues;
    return *values;
}

}  // namespace

void AddSecretValue(std::string_view value) {
    if (value.empty()) return;
    SecretValues& secrets = Values();
    std::unique_lock lock(secrets.mutex);
    if (std::find(secrets.values.begin(), secrets.values.end(), value) != secrets.values.end())
        return;
    secrets.values.emplace_back(value);
    std::stable_sort(
        secrets.values.begin(), secrets.values.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    secrets.any = true;
}

std::string MaskSecretValues(std::string text) {
    SecretValues& secrets = Values();
    if (!secrets.any) return text;
    std::shared_lock lock(secrets.mutex);
    for (const std::string& value : secrets.values) {
        for (auto at = text.find(value); at != std::string::npos;
             at = text.find(value, at + kMasked.size())) {
            text.replace(at, value.size(), kMasked);
        }
    }
    return text;
}

}  // namespace crest::log
