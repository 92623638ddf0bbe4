#pragma once
// The message thread: the tool windows of the class module and the subject
// tools post WM_MSG_SEND with a MsgSendData to it; the hub looks at each
// record first, then the thread hands it to the console window, which sends
// it to the students (OnClientSendMsg).

#include <atomic>
#include <thread>

#include "comm/communicate.h"
#include "platform/win/message.h"
#include "platform/win/types.h"

namespace crest::console {

class CNetThread {
  public:
    // `console` is the window that gets WM_CLIENT_SEND_MSG.
    CNetThread(comm::CCommunicate& hub, win::Hwnd console);
    // Ends the thread (the program's exit; a quit message does not end it).
    ~CNetThread();
    CNetThread(const CNetThread&) = delete;
    CNetThread& operator=(const CNetThread&) = delete;

    // Starts the thread and returns once posts to it succeed; false when it
    // could not be started.
    bool CreateNetThread();
    // The id the tool windows post to (m_nNetThreadId); 0 before the start.
    win::ThreadId ThreadId() const { return thread_id_; }

  private:
    void NetThreadFunc();
    void OnMsgSend(win::Message& message);

    comm::CCommunicate& hub_;
    win::Hwnd console_;
    std::atomic<win::ThreadId> thread_id_{0};
    std::atomic<bool> ending_{false};
    std::thread thread_;
};

// The console's WM_CLIENT_SEND_MSG handler: sends the record's command to
// its target address, or to every registered student when it is empty. The
// record is freed with the message. Returns 0.
win::Lresult OnClientSendMsg(comm::CCommunicate& hub, win::Message& message);

}  // namespace crest::console
