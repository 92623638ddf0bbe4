/*
 * Turns the text of an order into fields and a kind, and builds texts for the server and the log.
 * The order word sits at index 1, so its arguments start at index 2.
 */
#include "patchpull/order_text.h"

#include "common/frame/registration.h"
#include "common/log/mask.h"

namespace patchpull {

// Empty fields are kept, so positions stay fixed: split at a bar, a||b gives three fields, and an
// empty text gives one empty field.
std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            fields.emplace_back(text.substr(begin));
            return fields;
        }
        fields.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

UpdateOrder ParseOrder(std::string_view text) {
    UpdateOrder order;
    order.fields = SplitText(text);
    // Without a second field there is no order word, and the kind stays as UpdateOrder sets it.
    if (order.fields.size() < 2) return order;
    const std::string& word = order.fields[1];
    if (word == "PT_HEARTBEAT") {
        order.kind = OrderKind::kHeartbeat;
    } else if (word == "PS_FtpInfo") {
        order.kind = OrderKind::kFtpInfo;
    } else if (word == "PS_BeginUpload") {
        order.kind = OrderKind::kBeginUpload;
    } else if (word == "PS_Restart") {
        order.kind = OrderKind::kRestart;
    } else {
        order.kind = OrderKind::kOther;
    }
    return order;
}

std::string OrderLogText(const UpdateOrder& order) {
    std::string text;
    for (std::size_t i = 0; i < order.fields.size(); ++i) {
        if (i > 0) text += '|';
        // Field 4 is the last of the three values the agent copies into its FTP account; the log
        // gets a mask in its place.
        if (order.kind == OrderKind::kFtpInfo && i == 4) {
            text += crest::log::kMasked;
        } else {
            text += order.fields[i];
        }
    }
    return text;
}

std::string HelloText(std::string_view address, std::string_view mac, std::string_view version) {
    std::string text(crest::frame::kRegistrationMarker);
    text += ',';
    text += address;
    text += ',';
    text += mac;
    text += ',';
    text += version;
    return text;
}

std::string UpdatedText(std::string_view version) {
    return "S|PT_UpdateInfo|1|" + std::string(version);
}

}  // namespace patchpull
