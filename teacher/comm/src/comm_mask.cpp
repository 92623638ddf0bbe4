/*
 * Masks a log line in three passes: the password field of the connect data by its position, then
 * each given secret wherever it occurs, and last the general masking of the log library.
 */
#include "comm/comm_mask.h"

#include "common/log/mask.h"

namespace crest::comm {
namespace {

constexpr std::string_view kConnectPrefix = "MT|MT_GeneralConnect|";
// Counted from 0 at "MT": the word is 1, the MAC 2, and the FTP user 7.
constexpr std::size_t kConnectPasswordField = 8;  // after "MT" and the word

std::string MaskConnectPassword(std::string text) {
    const auto at = text.find(kConnectPrefix);
    if (at == std::string::npos) return text;
    std::size_t field = 0;
    std::size_t begin = at;
    // The loop runs one past the end so that a last field without a closing bar is handled too.
    for (std::size_t i = at; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '|') {
            if (field == kConnectPasswordField) {
                if (i > begin) text.replace(begin, i - begin, crest::log::kMasked);
                return text;
            }
            ++field;
            begin = i + 1;
        }
    }
    return text;
}

}  // namespace

std::string MaskCommText(std::string_view text, const std::vector<std::string>& secrets) {
    std::string out = MaskConnectPassword(std::string(text));
    for (const auto& secret : secrets) {
        if (secret.empty()) continue;
        // The search resumes behind the inserted mask, so a secret that occurs within the mask
        // text cannot loop forever.
        for (auto at = out.find(secret); at != std::string::npos;
             at = out.find(secret, at + crest::log::kMasked.size())) {
            out.replace(at, secret.size(), crest::log::kMasked);
        }
    }
    return crest::log::MaskSecrets(out);
}

}  // namespace crest::comm
