#include "console/net_thread.h"

#include <glog/logging.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>

#include "comm/message_ids.h"
#include "comm/msg_send_data.h"
#include "platform/thread/named_thread.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"

namespace crest::console {

CNetThread::CNetThread(comm::CCommunicate& hub, win::Hwnd console) : hub_(hub), console_(console) {}

CNetThread::~CNetThread() {
    if (!thread_.joinable()) return;
    ending_ = true;
    win::PostThreadMessage(thread_id_, win::kWmNull);
    thread_.join();
}

bool CNetThread::CreateNetThread() {
    LOG(INFO) << "CreateNetThread begin";
    // Stands in for the start event: the thread signals once its queue exists.
    std::mutex mutex;
    std::condition_variable started;
    bool ready = false;
    try {
        thread_ = crest::thread::StartNamed("console-net", [&] {
            thread_id_ = win::CurrentThreadId();  // makes the queue
            {
                // Notified under the lock: the waiter cannot return (and take
                // these locals with it) before this block is done with them.
                std::lock_guard lock(mutex);
                ready = true;
                started.notify_all();
            }
            NetThreadFunc();
        });
    } catch (const std::system_error&) {
        LOG(ERROR) << "start thread failed:NetThreadFunc2";
        return false;
    }
    std::unique_lock lock(mutex);
    started.wait(lock, [&] { return ready; });
    LOG(INFO) << "CreateNetThread success";
    return true;
}

void CNetThread::NetThreadFunc() {
    comm::CommLog& log = hub_.Log();
    while (!ending_) {
        win::Message message;
        if (!win::GetMessage(message)) {
            continue;  // a quit message does not end this thread
        }
        if (ending_) break;
        if (message.hwnd != 0) win::DispatchMessage(message);
        log.Write("消息线程 消息ID：", std::to_string(message.id));
        if (message.hwnd == 0 && message.id == comm::WM_MSG_SEND) OnMsgSend(message);
        // Whatever payload is left here is freed with the message.
    }
}

void CNetThread::OnMsgSend(win::Message& message) {
    hub_.Log().Write("消息线程：", "窗口向消息线程发送消息！");
    auto* record = message.Data<comm::MsgSendData>();
    if (!record) {
        hub_.Log().Write("消息线程：", "WM_MSG_SEND 没有消息数据");
        return;
    }
    if (!hub_.OnWindowMessage(record)) return;  // freed with the message
    auto result = win::PostMessage(console_, comm::WM_CLIENT_SEND_MSG, 0, 0, message.TakePayload());
    if (!result) {
        // The console is gone: the record comes back and is freed with the result.
        hub_.Log().Write("消息线程：", "转发到主窗口失败");
    }
}

win::Lresult OnClientSendMsg(comm::CCommunicate& hub, win::Message& message) {
    if (const auto* record = message.Data<comm::MsgSendData>()) {
        if (!record->target_address.empty()) {
            hub.Server().SendTo(record->target_address, record->command);
        } else {
            hub.Server().Broadcast(record->command);
        }
    }
    return 0;
}

}  // namespace crest::console
