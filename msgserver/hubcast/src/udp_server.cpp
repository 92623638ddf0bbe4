/*
 * Starts, stops and sends on a multicast channel through the Boardlink interface, and passes
 * incoming texts to the events object. started_ records that a successful InitmyDll still needs
 * its EXITINIT. Exceptions caught in these methods go through RaiseError to the Error event, so a
 * failed send or stop returns normally to its caller.
 */
#include "hubcast/udp_server.h"

#include "hubcast/run_error.h"
#include "platform/text/codepage.h"

namespace hubcast {
namespace {

bool IsAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

Cls_UdpServer::Cls_UdpServer(BoardlinkApi& boardlink, UdpServerEvents& events,
                             BoardlinkCallback callback, MulticastAddress address,
                             std::shared_ptr<const ComponentLogs> logs)
    : boardlink_(boardlink),
      events_(events),
      callback_(callback),
      address_(std::move(address)),
      logs_(std::move(logs)) {}

Cls_UdpServer::~Cls_UdpServer() {
    try {
        StopUDPServer();
    } catch (...) {
        RaiseError(" Class_Terminate->");
    }
}

bool Cls_UdpServer::StartUDPServer(std::int16_t intRoomIndex, bool blnCanWriteDebugMsg) {
    try {
        trace_ = blnCanWriteDebugMsg;
        StopUDPServer();
        // Preset to a failure value, so a call that leaves it unwritten does not count as started.
        std::int16_t result = -1;
        boardlink_.InitmyDll(address_.group.c_str(), address_.port, callback_, &result);
        if (result != 0) return false;
        started_ = true;
        return true;
    } catch (...) {
        RaiseError(" StartUDPServer->");
        StopUDPServer();
        return false;
    }
}

void Cls_UdpServer::StopUDPServer() {
    try {
        if (started_) {
            // Cleared before the call, so if EXITINIT throws, a later stop or the destructor does
            // not call it again.
            started_ = false;
            boardlink_.EXITINIT();
        }
    } catch (...) {
        RaiseError(" StopUDPServer->");
    }
}

void Cls_UdpServer::SendUDPMsg(const std::string& strMsg) {
    try {
        // Boardlink takes single-byte texts in the classroom's code page.
        const std::string ansi = IsAscii(strMsg) ? strMsg : crest::text::Utf8ToAnsi(strMsg);
        // Nonzero means success here, unlike InitmyDll, whose result is 0 on success.
        if (boardlink_.SendMyData(ansi.c_str()) != 0)
            Trace("发送UDP-->:" + strMsg);
        else
            Trace(" 发送UDP失败" + strMsg);
    } catch (...) {
        RaiseError(" SendUDPMsg->");
    }
}

void Cls_UdpServer::UdpHandleMessage(const std::string& strMsg) {
    try {
        // Counts UTF-16 units, not bytes: "收到" is 6 bytes but 2 units and is dropped, while "abcd"
        // has 4 and passes.
        if (crest::text::Utf16Length(strMsg) <= 3) return;
        Trace("收到UDP消息：" + strMsg);
        events_.UDPMsgReceive(strMsg);
    } catch (...) {
        RaiseError(" UdpHandleMessage->");
    }
}

void Cls_UdpServer::RaiseError(const char* procedure) {
    const std::string text = ErrorText(CurrentError(), procedure);
    try {
        events_.Error(text);
    } catch (...) {
    }
}

void Cls_UdpServer::Trace(const std::string& line) const {
    if (trace_) logs_->WriteTransportTrace("UDPlog.txt", line);
}

}  // namespace hubcast
