#include "hubcast/tcp_server.h"

#include "hubcast/run_error.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace hubcast {

namespace win = crest::win;

win::Lresult Cls_TcpServer::StaticProc::Handle(win::Message& message) {
    return win::DefWindowProc(message);
}

Cls_TcpServer::Cls_TcpServer(RelaynetApi& relaynet, TcpServerEvents& events,
                             win::WindowProc& subclass, std::shared_ptr<const ComponentLogs> logs)
    : relaynet_(relaynet), events_(events), subclass_(subclass), logs_(std::move(logs)) {}

Cls_TcpServer::~Cls_TcpServer() {
    try {
        StopTCPServer();
    } catch (...) {
        RaiseError(" Class_Terminate->");
    }
}

bool Cls_TcpServer::StartTCPServer(const std::string& strLocalIp, bool blnCanWriteDebugMsg) {
    try {
        trace_ = blnCanWriteDebugMsg;
        StopTCPServer();
        local_ip_ = strLocalIp;
        window_ = win::CreateWindow(win::WindowSpec::Of("STATIC", "SOCKET_WINDOW"), &static_proc_);
        previous_proc_ = window_ == 0 ? nullptr : win::SetWindowProc(window_, &subclass_);
        if (previous_proc_ == nullptr) {
            StopTCPServer();
            return false;
        }
        if (relaynet_.CR_StartMessage(local_ip_.c_str(), 0, window_, &listen_port_) == 0)
            return true;
        StopTCPServer();
        return false;
    } catch (...) {
        RaiseError(" StartTCPServer->");
        StopTCPServer();
        return false;
    }
}

void Cls_TcpServer::StopTCPServer() {
    // Each step runs even when an earlier one failed.
    try {
        if (previous_proc_ != nullptr) {
            win::SetWindowProc(window_, previous_proc_);
            previous_proc_ = nullptr;
        }
    } catch (...) {
        RaiseError(" StopTCPServer->");
    }
    if (window_ != 0) {
        if (handling_ > 0) {
            DeferStop();
        } else {
            StopLibrary();
            win::DestroyWindow(window_);
        }
        window_ = 0;
    }
}

namespace {

constexpr win::MessageId kDeferredStop = win::kWmUser + 7;

// Takes over the window of a transport stopped from inside one of its own
// event handlers: Relaynet's stop waits for the event being delivered, so it
// runs from a posted message once that delivery has returned; then the
// window goes, and this proc with it.
class DeferredStop final : public win::WindowProc {
  public:
    explicit DeferredStop(RelaynetApi& relaynet) : relaynet_(relaynet) {}
    win::Lresult Handle(win::Message& message) override {
        if (message.id != kDeferredStop) return win::DefWindowProc(message);
        try {
            relaynet_.CR_StopMessage();
        } catch (...) {
            // The library could not be reached; nothing is left to stop.
        }
        win::DestroyWindow(message.hwnd);
        return 0;
    }
    void OnFinalMessage(win::Hwnd) override { delete this; }

  private:
    RelaynetApi& relaynet_;
};

}  // namespace

void Cls_TcpServer::DeferStop() {
    auto* proc = new DeferredStop(relaynet_);
    win::SetWindowProc(window_, proc);
    if (!win::PostMessage(window_, kDeferredStop)) {
        win::SetWindowProc(window_, &static_proc_);
        delete proc;
        StopLibrary();
        win::DestroyWindow(window_);
    }
}

void Cls_TcpServer::StopLibrary() {
    try {
        relaynet_.CR_StopMessage();
    } catch (...) {
        RaiseError(" StopTCPServer->");
    }
}

bool Cls_TcpServer::SendTCPMsg(const std::string& strMsg, const std::string& strClientIp) {
    try {
        if (strClientIp.empty()) return false;
        if (window_ == 0) {
            Trace("发送TCP失败:" + strMsg + " Ip:" + strClientIp);
            return false;
        }
        if (relaynet_.CR_SendMessage(strMsg.c_str(), strClientIp.c_str(), kSendToClient) == 0) {
            Trace("发送TCP-->:" + strMsg + "  " + strClientIp);
            return true;
        }
        Trace("发送TCP失败" + strMsg + " Ip:" + strClientIp);
        return false;
    } catch (...) {
        RaiseError(" SendTCPMsg->");
        return false;
    }
}

std::int32_t Cls_TcpServer::ListenPort() {
    try {
        return listen_port_;
    } catch (...) {
        RaiseError(" GetListenPort->");
        return 0;
    }
}

win::Lresult Cls_TcpServer::TcpHandleMessage(win::Message& message) {
    struct Depth {
        explicit Depth(Cls_TcpServer& tcp) : tcp_(tcp) { ++tcp_.handling_; }
        ~Depth() { --tcp_.handling_; }
        Cls_TcpServer& tcp_;
    } depth(*this);
    try {
        // Relaynet's events carry their data as borrowed HostEvent; anything
        // else with these numbers (an integer post from another process)
        // holds no pointer to read and is passed over.
        const relaynet::HostEvent* event = nullptr;
        if (message.id >= kNetText && message.id <= kNetNormalDisconnect) {
            event = message.Data<relaynet::HostEvent>();
            if (event == nullptr) return 0;
        }
        switch (message.id) {
            case kNetText: {
                const std::string text = EventText(*event);
                HandleMessage(text, event->sender);
                relaynet_.CR_ServerEndHandleMessage();
                Trace("收到TCP：" + text);
                return 0;
            }
            case kNetAbnormalDisconnect: {
                const std::string name = EventText(*event);
                Trace("断开连接:" + name);
                events_.TcpDisConnect(name);
                relaynet_.CR_ServerEndHandleMessage();
                return 0;
            }
            case kNetConnect: {
                const std::string name = EventText(*event);
                Trace("正常连接:" + name);
                events_.TcpConnect(name);
                relaynet_.CR_ServerEndHandleMessage();
                return 0;
            }
            case kNetNormalDisconnect: {
                const std::string name = EventText(*event);
                Trace("正常断开:" + name);
                events_.TCPDisConnectSafe(name);
                relaynet_.CR_ServerEndHandleMessage();
                return 0;
            }
            default:
                if (previous_proc_ != nullptr) return previous_proc_->Handle(message);
                return win::DefWindowProc(message);
        }
    } catch (...) {
        try {
            relaynet_.CR_ServerEndHandleMessage();
        } catch (...) {
            // The acknowledgement is not waited for.
        }
        RaiseError(" TcpHandleMessage->");
        return 0;
    }
}

void Cls_TcpServer::HandleMessage(const std::string& text, const std::string& sender) {
    try {
        // The sender is the client's registered name, whatever address the
        // text claims: a client that has not registered speaks for no one.
        if (sender.empty()) return;
        const auto first = text.find_first_not_of(' ');
        if (first == std::string::npos) return;
        const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
        const auto bar = trimmed.find('|');
        if (bar == std::string::npos) return;
        const std::string field = trimmed.substr(0, bar);
        if (field.empty() || field.back() != 'S') return;
        // "<address>S|<command>": the whole command, its own "|" included.
        events_.TCPMsgReceive(trimmed.substr(bar + 1), sender);
    } catch (...) {
        try {
            relaynet_.CR_ServerEndHandleMessage();
        } catch (...) {
        }
        RaiseError(" HandleMessage->");
    }
}

std::string Cls_TcpServer::EventText(const relaynet::HostEvent& event) {
    try {
        // Up to the first NUL; Relaynet hands its texts over in UTF-8 already.
        return event.payload.substr(0, event.payload.find('\0'));
    } catch (...) {
        RaiseError(" PointerToStringA->");
        return {};
    }
}

void Cls_TcpServer::RaiseError(const char* procedure) {
    const std::string text = ErrorText(CurrentError(), procedure);
    try {
        events_.Error(text);
    } catch (...) {
        // A failing Error handler is ignored.
    }
}

void Cls_TcpServer::Trace(const std::string& line) const {
    if (trace_) logs_->WriteTransportTrace("TCPlog.txt", line);
}

}  // namespace hubcast
