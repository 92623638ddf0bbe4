#pragma once
// A TCP client socket whose notices arrive on the thread that connected it
// (the UI thread), through that thread's Qt event loop: OnReceive when bytes
// wait to be read, OnClose once when the peer ended the connection or it
// failed. Connecting and sending block the caller within a time limit.
//
// Addresses are numeric (IPv4 or IPv6). Sends never raise SIGPIPE. A socket
// is used on one thread; it may be destroyed from inside its own notice.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace lectern {

class NoticeSocket {
  public:
    NoticeSocket();
    virtual ~NoticeSocket();
    NoticeSocket(const NoticeSocket&) = delete;
    NoticeSocket& operator=(const NoticeSocket&) = delete;

    // Makes the stream socket (any local port); false when it could not.
    bool Create();
    // Connects to `address`:`port`, waiting at most `limit`; from then on the
    // notices come. False when it was refused, timed out or is no address.
    bool Connect(const std::string& address, int port, std::chrono::milliseconds limit);
    // Sends every byte, waiting at most `limit` for room; false when not all
    // went out.
    bool Send(std::string_view bytes,
              std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    // Reads what is waiting, at most `size` bytes, without waiting: the count,
    // 0 when the peer ended the connection, -1 when nothing was read.
    int Receive(char* buffer, int size);
    // Ends the connection; no notices come afterwards.
    void Close();

    bool connected() const { return connected_; }
    // Why the last call failed, for the caller's log.
    const std::string& last_error() const { return last_error_; }

  protected:
    // `error` is 0, or the system's error number for OnClose of a failed
    // connection. The base versions do nothing.
    virtual void OnReceive(int error);
    virtual void OnClose(int error);

  private:
    void OnReadable();
    bool Fail(const std::string& what, int error);

    int fd_ = -1;
    bool connected_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool in_notice_ = false;
    std::shared_ptr<bool> alive_;  // false once the object is gone
    std::string last_error_;
};

}  // namespace lectern
