#pragma once
// The '|'-separated texts of the update protocol: the server's orders and
// the texts the agent sends back.

#include <string>
#include <string_view>
#include <vector>

namespace patchpull {

// Every field, empty ones included: "a|b|" gives "a", "b", "".
std::vector<std::string> SplitText(std::string_view text, char separator = '|');

enum class OrderKind {
    kNone,         // fewer than two fields: ignored entirely
    kHeartbeat,    // "PT_HEARTBEAT"
    kFtpInfo,      // "PS_FtpInfo": URL prefix, user, password
    kBeginUpload,  // "PS_BeginUpload": package file name
    kRestart,      // "PS_Restart"
    kOther,        // any other word: logged only
};

struct UpdateOrder {
    OrderKind kind = OrderKind::kNone;
    std::vector<std::string> fields;  // field 1 is the order word
};

// Field 1 compared exactly and case-sensitively.
UpdateOrder ParseOrder(std::string_view text);

// The order as it may be logged: a PS_FtpInfo's password field is masked.
std::string OrderLogText(const UpdateOrder& order);

// Texts the agent sends.
std::string HelloText(std::string_view address, std::string_view mac, std::string_view version);
std::string UpdatedText(std::string_view version);  // "S|PT_UpdateInfo|1|" + version
inline constexpr std::string_view kUpdateFailedText = "S|PT_UpdateInfo|0|";

}  // namespace patchpull
