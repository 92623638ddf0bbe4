// The server engine: start and stop, local addresses, seats, batching and
// the send operations.

#include "hubcast/enet_server.h"

#include <algorithm>

#include "hubcast/mod_enet_server.h"
#include "hubcast/run_error.h"

namespace hubcast {

namespace win = crest::win;

namespace {

std::string Num(long long value) { return std::to_string(value); }

}  // namespace

// Messages of the transport's window arrive here and go through TcpServerProc back into
// TcpHandleMessage of the same engine. The detour adds a catch, so no exception escapes into the
// window layer.
win::Lresult Cls_EnetServer::SocketWindowProc::Handle(win::Message& message) {
    return Mod_EnetServer::TcpServerProc(engine_, message);
}

Cls_EnetServer::Cls_EnetServer(EnetServerParts parts) : parts_(std::move(parts)) {
    try {
        Init();
    } catch (...) {
        RaiseFormA(" Class_Initialize->");
    }
}

// Stopping here also kills both timers, whose callbacks hold a bare pointer to this engine.
Cls_EnetServer::~Cls_EnetServer() {
    try {
        StopServer();
    } catch (...) {
        RaiseFormB(" Class_Terminate->");
    }
}

// A subscriber is listed once however often it subscribes, so it gets each event once. The list
// holds plain pointers, so a subscriber has to unsubscribe before it is destroyed.
void Cls_EnetServer::Subscribe(EnetServerEvents* subscriber) {
    if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end())
        subscribers_.push_back(subscriber);
}

void Cls_EnetServer::Unsubscribe(EnetServerEvents* subscriber) {
    subscribers_.erase(std::remove(subscribers_.begin(), subscribers_.end(), subscriber),
                       subscribers_.end());
}

// Calls the subscribers in the order they joined. One that joins during the call waits for the
// next event. An exception from a handler leaves this method at once, and the subscribers after it
// do not get the event.
void Cls_EnetServer::Raise(const std::function<void(EnetServerEvents&)>& call) {
    // A subscriber may unsubscribe another (or itself) while it is called.
    const std::vector<EnetServerEvents*> snapshot = subscribers_;
    for (EnetServerEvents* subscriber : snapshot) {
        // The snapshot may still hold a pointer that an earlier handler has removed, so the live
        // list decides before the pointer is used.
        if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end())
            continue;
        call(*subscriber);
    }
}

// Unlike Raise, this catches around each handler, so one failing handler does not keep the text
// from the others.
void Cls_EnetServer::RaiseError(const std::string& text) {
    const std::vector<EnetServerEvents*> snapshot = subscribers_;
    for (EnetServerEvents* subscriber : snapshot) {
        if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end())
            continue;
        try {
            subscriber->Error(text);
        } catch (...) {
            // A failure inside a handler of Error is ignored.
        }
    }
}

// Call this only from inside a catch block: CurrentError rethrows the exception in flight, and
// with none in flight the program would terminate. The same holds for RaiseFormB, which puts the
// time in front of the text.
void Cls_EnetServer::RaiseFormA(const char* procedure) {
    RaiseError(ErrorText(CurrentError(), procedure));
}

void Cls_EnetServer::RaiseFormB(const char* procedure) {
    RaiseError(parts_.logs->Now() + " " + ErrorText(CurrentError(), procedure));
}

void Cls_EnetServer::Trace(const std::string& text) const {
    if (trace_) parts_.logs->WriteEnetMessage(text);
}

// Fills addresses_ once, at construction. If listing the adapters fails, the list stays empty and
// StartServer finds no address there. Each row has its own try, so one bad row does not cost the
// others.
void Cls_EnetServer::Init() {
    std::vector<crest::net::Adapter> adapters;
    try {
        if (parts_.adapters) adapters = parts_.adapters();
    } catch (...) {
        RaiseFormA(" Init->");
    }
    for (const auto& adapter : adapters) {
        for (const auto& row : adapter.addresses) {
            try {
                if (IsUsableLocalAddress(row.ip, row.mask))
                    addresses_.push_back({row.ip, row.mask});
            } catch (...) {
                RaiseFormA(" Init->");
            }
        }
    }
}

// The index counts from 1: index 1 reads addresses_[0]. Zero, negative values and anything past
// the end give an empty string.
std::string Cls_EnetServer::GetNetIp(std::int16_t index) {
    try {
        if (index < 1 || index > static_cast<int>(addresses_.size())) return {};
        return addresses_[index - 1].ip;
    } catch (...) {
        RaiseFormA(" GetNetIp->");
        return {};
    }
}

// Restarts the server from a clean state and returns true only if both transports started. An
// exception drops both transports, is reported to the subscribers and gives false.
bool Cls_EnetServer::StartServer(win::Hwnd lngHwnd, std::int16_t intRoomIndex,
                                 std::int16_t intTeachResume, bool blnCanWriteDebugMsg,
                                 bool blnCloseStartPC) {
    try {
        // This must come before timer_window_ is replaced, because running timers have to be
        // killed on the window they were set on.
        StopServer();
        timer_window_ = lngHwnd;
        trace_ = blnCanWriteDebugMsg;
        // An address that is already set wins over the adapter list, and one found here is kept
        // for later starts.
        if (local_address_.empty()) local_address_ = GetNetIp(1);
        if (local_address_.empty()) return false;
        if (!m_clsTcpServer)
            m_clsTcpServer = std::make_shared<Cls_TcpServer>(*parts_.relaynet, tcp_events_,
                                                             socket_proc_, parts_.logs);
        // StopServer resets this pointer only after StopUDPServer has returned. If that call
        // threw, the old object is still here and is used again.
        if (!m_clsUdpServer)
            m_clsUdpServer = std::make_shared<Cls_UdpServer>(
                *parts_.boardlink, udp_events_, parts_.udp_callback, parts_.multicast, parts_.logs);
        const auto tcp = m_clsTcpServer;
        // UDP is tried only after TCP has started, since StartUdp undoes the TCP start when it
        // fails.
        const bool started = tcp->StartTCPServer(local_address_, trace_) && StartUdp(intRoomIndex);
        // Runs whether or not the start succeeded. With the parts from MakeEngine it installs the
        // guard that stops the engine when this thread ends.
        if (parts_.after_start) parts_.after_start();
        return started;
    } catch (...) {
        // The text is built first but raised last, so a handler of Error that looks at the engine
        // finds both transports already dropped.
        const std::string text =
            parts_.logs->Now() + " " + ErrorText(CurrentError(), " StartServer->");
        try {
            if (m_clsTcpServer) m_clsTcpServer->StopTCPServer();
        } catch (...) {
        }
        m_clsTcpServer.reset();
        try {
            if (m_clsUdpServer) m_clsUdpServer->StopUDPServer();
        } catch (...) {
        }
        m_clsUdpServer.reset();
        RaiseError(text);
        return false;
    }
}

// A UDP start that returns false takes TCP down again, so the server does not stay half started.
// One that throws is left to the catch in StartServer, which stops both.
bool Cls_EnetServer::StartUdp(std::int16_t intRoomIndex) {
    const auto udp = m_clsUdpServer;
    if (udp->StartUDPServer(intRoomIndex, trace_)) return true;
    m_clsTcpServer->StopTCPServer();
    return false;
}

// Safe to call when nothing runs: absent transports and timers are skipped. The order matters,
// with seats made unreachable first, then the transports and timers stopped, and the seat data
// cleared last.
void Cls_EnetServer::StopServer() {
    // Every step runs; a failing one leaves a trace line.
    const auto step = [this](const std::function<void()>& work) {
        try {
            work();
        } catch (...) {
            Trace("关闭服务时有报错");
        }
    };
    step([&] {
        // With the count at zero SeatOfName finds nobody, so a disconnect or a text delivered
        // while the transport stops is dropped.
        m_lngClientCount = 0;
        connect_messages_.clear();
    });
    step([&] { Trace("Enter StopServer"); });
    if (m_clsTcpServer) {
        step([&] {
            // The count is already zero, so the loop ends at the first empty name instead. Seats
            // are filled without gaps, so this reaches each occupied one.
            for (int i = 1; i <= kMaxSeats && !seats_[i - 1].client_name.empty(); ++i) {
                ClientSeat& seat = seats_[i - 1];
                const bool was_connected = seat.state == 1;
                seat.state = 0;
                if (!was_connected)
                    Trace("发送退出时，学生端状态不为连接状态 i=" + Num(i) +
                          "ip= " + seat.client_name);
            }
        });
        step([&] { Trace("StopServer 发送完点对点消息"); });
        step([&] {
            const auto tcp = m_clsTcpServer;
            tcp->StopTCPServer();
            Trace("StopServer 关闭TCP连接");
        });
        // A step of its own, so the pointer is dropped even if StopTCPServer threw.
        step([&] {
            m_clsTcpServer.reset();
            Trace("StopServer m_clsTcpServer is nothing");
        });
    }
    step([&] {
        if (connect_timer_running_ && timer_window_ != 0) {
            Trace("Enter StopServer 关闭连接计时器");
            win::KillTimer(timer_window_, kClientConnectTimer);
            // Unless the flag is cleared, the next run would believe the timer is still going and
            // would not set it.
            connect_timer_running_ = false;
            Trace("Quit StopServer 关闭连接计时器");
        }
    });
    step([&] {
        if (receive_timer_running_ && timer_window_ != 0) {
            Trace("Enter StopServer 关闭接收消息计时器");
            win::KillTimer(timer_window_, kReceiveMessageTimer);
            receive_timer_running_ = false;
            Trace("Quit StopServer 关闭接收消息计时器");
        }
    });
    step([&] {
        if (m_clsUdpServer) {
            const auto udp = m_clsUdpServer;
            udp->StopUDPServer();
            m_clsUdpServer.reset();
        }
    });
    step([&] {
        for (auto& seat : seats_) seat.Clear();
        history_.clear();
    });
    step([&] { Trace("关闭服务时清除学生端状态 i=1的IP是？" + seats_[0].client_name); });
    // Overflow entries may have been queued since the first step, so the list is emptied again.
    step([&] { connect_messages_.clear(); });
}

std::int32_t Cls_EnetServer::ListenPort() {
    try {
        const auto tcp = m_clsTcpServer;
        return tcp ? tcp->ListenPort() : 0;
    } catch (...) {
        RaiseFormA(" GetListenPort->");
        return 0;
    }
}

win::Lresult Cls_EnetServer::TcpHandleMessage(win::Message& message) {
    try {
        // Held for the call: a handler may stop the server meanwhile.
        const auto tcp = m_clsTcpServer;
        return tcp ? tcp->TcpHandleMessage(message) : 0;
    } catch (...) {
        RaiseFormA(" TcpHandleMessage->");
        return 0;
    }
}

void Cls_EnetServer::UdpHandleMessage(const std::string& strMsg) {
    try {
        const auto udp = m_clsUdpServer;
        if (udp) udp->UdpHandleMessage(strMsg);
    } catch (...) {
        RaiseFormA(" UdpHandleMessage->");
    }
}

// Returns the seat number counted from 1, so the data is at seats_[result - 1], and 0 means not
// found. Only the first m_lngClientCount places are searched. SeatOfKey works the same way on the
// key.
int Cls_EnetServer::SeatOfName(const std::string& name) const {
    for (int i = 1; i <= m_lngClientCount; ++i)
        if (seats_[i - 1].client_name == name) return i;
    return 0;
}

int Cls_EnetServer::SeatOfKey(const std::string& key) const {
    for (int i = 1; i <= m_lngClientCount; ++i)
        if (seats_[i - 1].seat_key == key) return i;
    return 0;
}

// Starts one of the two batch timers. The callers first check that its flag is off and that there
// is a window. The callback captures the engine itself, so the engine must outlive the timer.
void Cls_EnetServer::SetTimer(win::TimerId id) {
    const bool connect = id == kClientConnectTimer;
    const win::TimerProc proc = [this, connect](win::Hwnd hwnd, win::TimerId tid,
                                                std::chrono::milliseconds now) {
        if (connect)
            Mod_EnetServer::ClientConnectTimerProc(*this, hwnd, tid, now);
        else
            Mod_EnetServer::ReceiveMessageTimerProc(*this, hwnd, tid, now);
    };
    // The running flag is set only once the timer exists, so after a failure the next arrival
    // tries again.
    if (win::SetTimer(timer_window_, id, kTimerPeriod, proc) == 0) return;  // the window is gone
    (connect ? connect_timer_running_ : receive_timer_running_) = true;
}

// A connecting client meets one of three outcomes: it already has a seat and only its connection
// count grows, all seats are taken and it is refused, or it gets the next free seat and
// EnetConnect is raised. The history is updated before that choice, so refused clients are
// recorded too.
void Cls_EnetServer::m_clsTcpServer_TCPConnect(const std::string& strClientIp) {
    try {
        const std::string& name = strClientIp;
        const int seat = SeatOfName(name);
        if (seat != 0) Trace("已经连接过 index=" + Num(seat) + "ip= " + name);
        const auto seen = std::find(history_.begin(), history_.end(), name);
        if (seen != history_.end()) {
            if (seat != 0)
                Trace("不属于第一次连接 index=" + Num(seen - history_.begin() + 1) + "ip= " + name);
            Trace("该学生已经与教师端连接过" + name);
        } else {
            // The history is bounded: when it is full, the oldest name makes room for the new one.
            if (static_cast<int>(history_.size()) >= kMaxConnectHistory) {
                Trace("连接人数m_intConnectCount>300");
                history_.erase(history_.begin());
                history_.push_back(name);
            } else {
                history_.push_back(name);
                Trace("之前没有连接过ip= " + name);
            }
            Trace("连接人数m_intConnectCount=" + Num(static_cast<long long>(history_.size())) +
                  name);
        }
        if (seat != 0) {
            // The same name on a new connection: it keeps its seat.
            ++seats_[seat - 1].connections;
            return;
        }
        // The refused client is told at once over TCP, and subscribers get an Error at once.
        // EnetClientOverFlow follows from ClientConnectTimer, which reads the entry queued here.
        // When the queue is full, the client gets no refusal text and no event follows, but the
        // Error is still raised.
        if (m_lngClientCount >= kMaxSeats) {
            if (static_cast<int>(connect_messages_.size()) >= kMaxConnectMessages) {
                Trace("TCPConnect满了100个消息码CLIENTOVERFLOW被丢弃" + name);
            } else {
                Trace("座位数溢出CLIENTOVERFLOW");
                connect_messages_.push_back("CLIENTOVERFLOW," + name);
                if (const auto tcp = m_clsTcpServer)
                    tcp->SendTCPMsg("PT_ENETCONN_CLIENTFLOW", name);
                if (!connect_timer_running_ && timer_window_ != 0) SetTimer(kClientConnectTimer);
            }
            RaiseError(parts_.logs->Now() + " m_clsTcpServer_TCPConnect->" + name +
                       " 已超过最大支持的客户端人数" + "300");
            return;
        }
        // Raised first, so the new count is also the new seat's number: with two clients seated it
        // becomes 3 and the seat is seats_[2].
        ++m_lngClientCount;
        Trace("客户端人数m_lngClientCount=" + Num(m_lngClientCount) + name);
        ClientSeat& taken = seats_[m_lngClientCount - 1];
        taken.seat_key = name;
        taken.client_name = name;
        taken.messages.clear();
        taken.state = 1;
        taken.connections = 1;
        // Raised last, when the seat is complete, so a handler can already send to this client by
        // its key.
        Raise([&](EnetServerEvents& s) { s.EnetConnect(name); });
    } catch (...) {
        RaiseFormB(" m_clsTcpServer_TCPConnect->");
    }
}

// Frees a seat only when its last connection ends. A client that connected twice has connections
// at 2: the first disconnect lowers it to 1 and raises nothing, the second raises EnetDisconnect
// and gives up the seat. Unknown names are ignored.
void Cls_EnetServer::Disconnect(const std::string& name) {
    const int seat = SeatOfName(name);
    if (seat == 0) return;
    ClientSeat& taken = seats_[seat - 1];
    if (taken.connections > 1) {
        // An older connection of a client that has reconnected: the live one keeps the seat.
        --taken.connections;
        return;
    }
    // Copies are needed because a handler may stop the server or cause seats to move, and taken
    // would then no longer describe this client.
    const std::string client = taken.client_name;
    const std::string key = taken.seat_key;
    // Raised before the seat is freed, so a handler can still look the client up by its key.
    Raise([&](EnetServerEvents& s) { s.EnetDisconnect(client); });
    DealStudentDis(key);
}

void Cls_EnetServer::m_clsTcpServer_TCPDisConnect(const std::string& strClientIp) {
    try {
        Disconnect(strClientIp);
    } catch (...) {
        RaiseFormB(" m_clsTcpServer_TCPDisConnect->");
    }
}

void Cls_EnetServer::m_clsTcpServer_TCPDisConnectSafe(const std::string& strClientIp) {
    try {
        Disconnect(strClientIp);
    } catch (...) {
        RaiseFormB(" m_clsTcpServer_TCPDisConnectSafe->");
    }
}

// Removes the client from the history as well as from its seat, so a later return counts as a
// first connection. An empty or unknown key changes nothing, which covers a handler that has
// stopped the server in the meantime.
void Cls_EnetServer::DealStudentDis(const std::string& strSeatID) {
    try {
        if (strSeatID.empty()) return;
        const int p = SeatOfKey(strSeatID);
        if (p == 0) return;
        const std::string name = seats_[p - 1].client_name;
        if (auto seen = std::find(history_.begin(), history_.end(), name); seen != history_.end()) {
            history_.erase(seen);
            Trace("连接人数减1m_intConnectCount=" + Num(static_cast<long long>(history_.size())));
        }
        // Later seats move down one place with their waiting texts.
        for (int i = p; i < m_lngClientCount; ++i) seats_[i - 1] = std::move(seats_[i]);
        // The last place has been moved from or is the freed seat itself. With four clients and p
        // = 2, seats 3 and 4 move to 2 and 3, then place 4 is cleared and the count becomes 3.
        // Seat numbers are therefore not stable, and callers should keep keys.
        seats_[m_lngClientCount - 1].Clear();
        --m_lngClientCount;
        Trace("客户端人数减11m_lngClientCount=" + Num(m_lngClientCount));
    } catch (...) {
        RaiseFormA(" DealStudentDis->");
    }
}

// Texts are not raised here but queued on the sender's seat until ReceiveMessageTimer delivers
// them. A sender without a seat is ignored.
void Cls_EnetServer::m_clsTcpServer_TCPMsgReceive(const std::string& strMessage,
                                                  const std::string& strClientIp) {
    try {
        Trace("收到学生端消息码" + strMessage + "IP=" + strClientIp);
        const int seat = SeatOfName(strClientIp);
        if (seat == 0) return;
        ClientSeat& taken = seats_[seat - 1];
        // A full queue drops the new text and keeps the older ones. Only the trace shows it, as no
        // Error is raised.
        if (static_cast<int>(taken.messages.size()) >= kMaxSeatMessages) {
            Trace(parts_.logs->Now() + " 某个学生100毫秒内的信号量" + strClientIp +
                  " 已超过最大支持的消息缓冲个数" + "100");
            return;
        }
        taken.messages.push_back(strMessage);
        // The first text of a batch starts the timer and later ones join that batch. Without a
        // window the texts stay queued.
        if (!receive_timer_running_ && timer_window_ != 0) SetTimer(kReceiveMessageTimer);
    } catch (...) {
        RaiseFormB(" m_clsTcpServer_TCPMsgReceive->");
    }
}

void Cls_EnetServer::m_clsTcpServer_Error(const std::string& strErrorMessage) {
    RaiseError(parts_.logs->Now() + " m_clsTcpServer_Error->" + strErrorMessage);
}

void Cls_EnetServer::m_clsUdpServer_Error(const std::string& strErrorMessage) {
    RaiseError(parts_.logs->Now() + " m_clsUdpServer_Error->" + strErrorMessage);
}

void Cls_EnetServer::m_clsUdpServer_UDPMsgReceive(const std::string& strMessage) {
    try {
        Raise([&](EnetServerEvents& s) { s.EnetUDPMsgReceive(strMessage); });
    } catch (...) {
        RaiseFormB(" m_clsUdpServer_UDPMsgReceive->");
    }
}

// Delivers the queued refusals as one batch. The timer is ended first and its flag cleared, so
// each run is a single shot.
void Cls_EnetServer::ClientConnectTimer(win::Hwnd hwnd, win::TimerId id,
                                        std::chrono::milliseconds now) {
    try {
        win::KillTimer(timer_window_, kClientConnectTimer);
        if (hwnd != timer_window_) win::KillTimer(hwnd, kClientConnectTimer);
        connect_timer_running_ = false;
    } catch (...) {
        RaiseFormA(" ClientConnectTimer->");
    }
    try {
        Trace("ClientConnectTimer->m_lngClientConnMsgCount Is" +
              Num(static_cast<long long>(connect_messages_.size())));
    } catch (...) {
        RaiseFormA(" ClientConnectTimer->");
    }
    std::vector<std::string> waiting;
    // The batch is taken out before any handler runs, so entries added meanwhile go to a fresh
    // list and start a new timer.
    waiting.swap(connect_messages_);
    for (const std::string& entry : waiting) {
        try {
            // For "CLIENTOVERFLOW,A_1" the comma is at 14 and the name starts at 15, giving "A_1".
            // The name ends at a second comma if there is one.
            const auto comma = entry.find(',');
            if (comma == std::string::npos) continue;
            if (entry.substr(0, comma) != "CLIENTOVERFLOW") continue;
            const auto next = entry.find(',', comma + 1);
            const std::string name = entry.substr(
                comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
            Raise([&](EnetServerEvents& s) { s.EnetClientOverFlow(name); });
        } catch (...) {
            RaiseFormA(" ClientConnectTimer->");
        }
    }
}

void Cls_EnetServer::ReceiveMessageTimer(win::Hwnd hwnd, win::TimerId id,
                                         std::chrono::milliseconds now) {
    try {
        win::KillTimer(timer_window_, kReceiveMessageTimer);
        if (hwnd != timer_window_) win::KillTimer(hwnd, kReceiveMessageTimer);
        // Cleared before the handlers run, so a text that arrives during them can start the timer
        // for the next batch.
        receive_timer_running_ = false;
    } catch (...) {
        RaiseFormA(" ReceiveMessageTimer->");
    }
    // Seats in order, each seat's texts in arrival order. A seat's batch is
    // taken before it is raised, so texts that arrive meanwhile wait for the
    // next batch.
    for (int i = 1; i <= m_lngClientCount; ++i) {
        std::vector<std::string> texts;
        texts.swap(seats_[i - 1].messages);
        // Copied because a handler may move or clear the seat. The texts already taken are then
        // still raised under the key they came with.
        const std::string key = seats_[i - 1].seat_key;
        for (const std::string& text : texts) {
            try {
                Raise([&](EnetServerEvents& s) { s.EnetTCPMsgReceive(text, key); });
            } catch (...) {
                RaiseFormA(" ReceiveMessageTimer->");
            }
        }
    }
}

void Cls_EnetServer::ListSeats(const char* label) {
    for (int i = 1; i <= kMaxSeats && !seats_[i - 1].seat_key.empty(); ++i)
        Trace(label + Num(i) + "的座位号位SeatID=" + seats_[i - 1].seat_key +
              "IP=" + seats_[i - 1].client_name);
}

// With a key, sends to that seat; with an empty key, sends to every seated client. In the second
// case the result is that of the last send tried: false then true gives true, and no clients gives
// false.
bool Cls_EnetServer::SendTCPMsg(const std::string& strMsg, const std::string& strSeatID) {
    try {
        const auto tcp = m_clsTcpServer;
        if (strSeatID.empty()) {
            if (!tcp) return false;
            bool result = false;
            for (int i = 1; i <= m_lngClientCount; ++i) {
                const ClientSeat& seat = seats_[i - 1];
                if (seat.client_name.empty()) {
                    Trace("SendTCPMsg->" + strMsg + " " + seat.seat_key +
                          " 找不到该学生端的IP地址 m_lngClientCount =" + Num(m_lngClientCount));
                    ListSeats("第 j= ");
                    continue;
                }
                result = tcp->SendTCPMsg(strMsg, seat.client_name);
            }
            return result;
        }
        const int p = SeatOfKey(strSeatID);
        if (p == 0) {
            Trace("SendTCPMsg->" + strMsg + " " + strSeatID +
                  " 找不到该学生端的IP地址 m_lngClientCount" + Num(m_lngClientCount));
            ListSeats("第 i= ");
            return false;
        }
        return tcp ? tcp->SendTCPMsg(strMsg, seats_[p - 1].client_name) : false;
    } catch (...) {
        RaiseFormA(" SendTCPMsg->");
        return false;
    }
}

void Cls_EnetServer::SendUDPMsg(const std::string& strMsg) {
    try {
        if (const auto udp = m_clsUdpServer) udp->SendUDPMsg(strMsg);
    } catch (...) {
        RaiseFormA(" SendUDPMsg->");
    }
}

// An empty key sends to nobody here, unlike in SendTCPMsg. A key that matches no seat excludes
// nobody, so all seated clients get the text.
void Cls_EnetServer::SendTCPMsgExcept(const std::string& strMsg, const std::string& strSeatID) {
    try {
        const auto tcp = m_clsTcpServer;
        if (strSeatID.empty() || !tcp) return;
        for (int i = 1; i <= m_lngClientCount; ++i) {
            const ClientSeat& seat = seats_[i - 1];
            if (seat.seat_key != strSeatID && !seat.client_name.empty())
                tcp->SendTCPMsg(strMsg, seat.client_name);
        }
    } catch (...) {
        RaiseFormA(" SendTCPMsgExcept->");
    }
}

// Passes the name straight to the transport without looking for a seat.
void Cls_EnetServer::SendTCPMsgByClientIP(const std::string& strMsg,
                                          const std::string& strClientIpandSeatID) {
    try {
        const auto tcp = m_clsTcpServer;
        if (!strClientIpandSeatID.empty() && tcp) tcp->SendTCPMsg(strMsg, strClientIpandSeatID);
    } catch (...) {
        RaiseFormA(" SendTCPMsgByClientIP->");
    }
}

// The result is the part of the client name before its first underscore: "A_1" gives "A". A name
// without an underscore gives an empty string, as does an unknown key.
std::string Cls_EnetServer::GetClientIP(const std::string& strSeatID) {
    try {
        const int p = SeatOfKey(strSeatID);
        if (p == 0) return {};
        const std::string& name = seats_[p - 1].client_name;
        const auto underscore = name.find('_');
        return underscore == std::string::npos ? std::string() : name.substr(0, underscore);
    } catch (...) {
        RaiseFormA(" GetClientIP->");
        return {};
    }
}

}  // namespace hubcast
