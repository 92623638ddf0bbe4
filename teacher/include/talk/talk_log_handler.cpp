/*
 * Passes the library's log lines to glog with login secrets masked. handleLog sends each line
 * through MaskSecrets, which first blanks the content of the login elements and then the password
 * where it still occurs, plain or in Base64.
 */
#include "talk/talk_log_handler.h"

#include <glog/logging.h>

#include "common/codec/base64.h"
#include "talk/talk_client.h"

namespace lectern::talk {
namespace {

constexpr const char* kMask = "***";

// Replaces the content of every <name ...>...</name> in `text`.
void MaskElement(std::string& text, const std::string& name) {
    std::size_t from = 0;
    while (true) {
        const auto open = text.find("<" + name, from);
        if (open == std::string::npos) return;
        const char after = open + 1 + name.size() < text.size() ? text[open + 1 + name.size()] : 0;
        // Only the whole name counts: "<authx" is passed over when looking for "auth".
        if (after != '>' && after != ' ' && after != '/' && after != '\t') {
            from = open + 1;
            continue;
        }
        // A line may end inside the element: without a '>' or a closing tag, the rest of the text
        // is masked.
        const auto end_of_open = text.find('>', open);
        if (end_of_open == std::string::npos) {
            text.replace(open, std::string::npos, kMask);
            return;
        }
        if (text[end_of_open - 1] == '/') {  // <name/>: nothing inside
            from = end_of_open + 1;
            continue;
        }
        const auto close = text.find("</" + name, end_of_open);
        const std::size_t length =
            (close == std::string::npos ? text.size() : close) - (end_of_open + 1);
        text.replace(end_of_open + 1, length, kMask);
        from = end_of_open + 1 + std::string(kMask).size();
    }
}

void MaskAll(std::string& text, const std::string& secret) {
    // An empty secret would match at every position and never finish. Stepping past the mask
    // matters too, since a secret of "*" occurs in it.
    if (secret.empty()) return;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
        text.replace(at, secret.size(), kMask);
        at += std::string(kMask).size();
    }
}

}  // namespace

std::string MaskSecrets(const std::string& line, const std::string& password) {
    std::string text = line;
    for (const char* name : {"auth", "response", "password"}) MaskElement(text, name);
    MaskAll(text, password);
    // The password in Base64, at each of the three offsets it can have in the
    // encoded bytes: the digits of the groups that hold password bytes only.
    for (std::size_t lead = 0; lead < 3; ++lead) {
        const std::string encoded = crest::codec::EncodeBase64(std::string(lead, '\0') + password);
        // For an 8-byte password and lead 1, last is 9 / 3 = 3 and first is 1, so digits 4 to 11
        // are masked; they encode password bytes 2 to 7, counted from 0. Group 0 is left out
        // because it mixes in the lead bytes, which differ in a real line.
        const std::size_t first = lead == 0 ? 0 : 1;
        const std::size_t last = (lead + password.size()) / 3;
        // The test also keeps the unsigned difference from wrapping when no such group exists.
        if (last > first) MaskAll(text, encoded.substr(4 * first, 4 * (last - first)));
    }
    return text;
}

void TalkLogHandler::handleLog(gloox::LogLevel level, gloox::LogArea area,
                               const std::string& message) {
    // Without an owner the password is empty, and only the login elements are masked.
    LOG(INFO) << "handleLog() level[" << level << "] area[" << area << "] message["
              << MaskSecrets(message, owner_ ? owner_->Password() : std::string()) << "]";
}

}  // namespace lectern::talk
