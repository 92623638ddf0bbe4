// This PC's classroom and the switch of its signal source.
#include "base/text_helpers.h"
#include "common/http/url_codec.h"
#include "guarded_call.h"
#include "platform/text/codepage.h"
#include "platform_get.h"
#include "web_log.h"
#include "webservices/basic_server.h"
#include "webservices/query_value.h"
#include "webservices/web_client_context.h"
#include "xml_answer.h"

namespace lectern {
namespace {

constexpr const char* kRoomLabel = "WS_DVMX_Room_Detail_Electric_GetByMac";
constexpr const char* kSwitchLabel = "信号源切换WS_DVMX_Managemer_ElectricRoom";
// Appended to the service address with nothing in between, so that address must already end in
// "/". The command text follows as the value of strParam.
constexpr const char* kSwitchPath =
    "WebService/Mgr_Classroom_Mobile.asmx/WS_DVMX_Managemer_ElectricRoom?strParam=";

// Each word brings its own '$' on both sides, so the caller adds no separator after the port. Null
// marks a kind that has no word and must be tested before the result is joined to a string.
const char* CommandWord(int kind) {
    switch (kind) {
        case kSignalDisplay:
            return "$显示器切换$";
        case kSignalLaptop:
            return "$笔记本电脑切换$";
        case kSignalDocumentCamera:
            return "$展台切换$";
        default:
            return nullptr;
    }
}

}  // namespace

// Works in two requests: discovery of sub-system "E00" gives the service address, then that
// service is asked for the room registered under this PC's MAC address. The room is emptied first,
// so a failure at either request leaves no data of an earlier room behind.
bool WS_DVMX_Room_Detail_Electric_GetByMac(std::string ip, std::string port, RoomInfo& room,
                                           std::string& service_address) {
    return Guarded("WS_DVMX_Room_Detail_Electric_GetByMac", false, [&] {
        room = RoomInfo{};
        // Discovery insists on this output, but only the service address is used here.
        std::string address;
        std::string discovered;
        if (!GetSubSystemServerInfo(ip, port, "E00", "", address, discovered)) {
            WebLogError("GetSubSystemServerInfo E00 Failed!");
            return false;
        }
        // Handed out before the room is asked for, so the caller has the service address even when
        // the room query then fails.
        service_address = discovered;
        const std::string url = discovered +
                                "WebService/Mgr_Classroom_PC.asmx/"
                                "WS_DVMX_Room_Detail_Electric_GetByMac?hostMac=" +
                                EncodeQueryValue(GetWebClientContext().local_mac);
        std::string body;
        if (PlatformGet(url, LabelledLog(kRoomLabel), body) != 0) {
            WebLogInfo(std::string(kRoomLabel) + " failed");
            return false;
        }
        const auto fields = ReadFirstElementFields(body);
        if (!fields) return false;
        // All seven names are checked before the first copy, because at() throws on a missing key
        // and a half-filled room must not result. Only presence counts: an element with empty text
        // passes.
        for (const char* name : {"roomId", "roomName", "electricType", "recordServerIp",
                                 "centralIp", "centralPort", "roomVersion"}) {
            if (fields->count(name) == 0) return false;
        }
        room.roomId = fields->at("roomId");
        room.roomName = fields->at("roomName");
        room.electricType = fields->at("electricType");
        room.roomVersion = fields->at("roomVersion");
        // One text can carry several recorder addresses parted by '|'; the record keeps them as a
        // list.
        room.recordServerIp = SplitString(fields->at("recordServerIp"), '|');
        room.centralIp = fields->at("centralIp");
        room.centralPort = fields->at("centralPort");
        // The id alone decides the result. With an empty id the call returns false although the
        // other fields have been filled.
        return !room.roomId.empty();
    });
}

bool SwitchSignalSource(int kind, std::string central_ip, std::string central_port,
                        std::string service_address) {
    return Guarded("SwitchSignalSource", false, [&] {
        const char* word = CommandWord(kind);
        // An unknown kind ends here, before any request goes out.
        if (word == nullptr) {
            WebLogError(std::string(kSwitchLabel) + " : unknown signal source " +
                        std::to_string(kind));
            return false;
        }
        // With port "5000" and kSignalDocumentCamera the command reads central_ip, then
        // "$5000$展台切换$".
        const std::string command = central_ip + "$" + central_port + word;
        WebLogInfo(std::string(kSwitchLabel) + " address : " + service_address + kSwitchPath +
                   command);
        // The conversion to the ANSI code page has to come before the encoding. The other way
        // round it would see only ASCII escapes, and the service would receive the UTF-8 bytes of
        // the Chinese word.
        const std::string url = service_address + kSwitchPath +
                                crest::http::UrlEncode(crest::text::Utf8ToAnsi(command));
        std::string body;
        // The answer is not examined: an error page is as good as any.
        if (PlatformGet(url, {std::string(kSwitchLabel) + " address : ", "", ""}, body,
                        AnswerUse::kNotExamined) != 0) {
            WebLogError("信号源切换：失败！");
            return false;
        }
        WebLogInfo(std::string(kSwitchLabel) + " return : " + body);
        // True says that the request was answered, not that the signal source really changed.
        return true;
    });
}

}  // namespace lectern
