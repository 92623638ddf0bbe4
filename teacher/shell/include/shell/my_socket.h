#pragma once
// MySocket: the client socket of the class-recording panel "RecordWnd". The
// panel makes one per recording and connects it to the classroom's recording
// server; the first reply of the connection goes to the window titled
// "RecordWnd" as WM_RECORD_REPLY_MSG (2067) with the reply's text (UTF-8,
// from the ANSI bytes) as a std::string payload, which the receiver owns.
// Later replies are read and dropped.

#include "common/titles/window_titles.h"
#include "shell/notice_socket.h"

namespace lectern {

inline constexpr unsigned kRecordReplyMessage = 2067;  // WM_RECORD_REPLY_MSG
inline constexpr const char* kRecordWindowTitle = crest::titles::kRecord;
// The most one receive notice reads.
inline constexpr int kRecordReplyPiece = 1023;

class MySocket : public NoticeSocket {
  public:
    ~MySocket() override;

    // The receive notices handled so far: only the first posts.
    int m_nCount = 0;

  protected:
    void OnReceive(int error) override;
    void OnClose(int error) override;
};

}  // namespace lectern
