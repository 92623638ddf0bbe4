#include "shell/my_socket.h"

#include <cstring>
#include <string>

#include "platform/text/codepage.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace lectern {

MySocket::~MySocket() = default;

void MySocket::OnReceive(int error) {
    char buffer[kRecordReplyPiece + 1] = {};
    const int n = Receive(buffer, kRecordReplyPiece);
    if (n <= 0) return;  // nothing came: nothing to forward, nothing counted
    // The bytes are a zero-ended text: whatever follows a zero is padding.
    const std::size_t length = ::strnlen(buffer, static_cast<std::size_t>(n));
    std::string text = crest::text::AnsiToUtf8(std::string_view(buffer, length));
    if (m_nCount == 0) {
        const crest::win::Hwnd panel = crest::win::FindWindowByTitle(kRecordWindowTitle);
        if (panel != 0) {
            crest::win::PostMessage(panel, kRecordReplyMessage, 0, 0,
                                    crest::win::MakePayload<std::string>(std::move(text)));
        }
    }
    ++m_nCount;
    NoticeSocket::OnReceive(error);
}

void MySocket::OnClose(int error) { NoticeSocket::OnClose(error); }

}  // namespace lectern
