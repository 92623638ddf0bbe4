#pragma once
// The fifteen exports of librelaynet.so. Results are 0 for success and -1 for
// failure unless noted. Texts are NUL-terminated UTF-8; on the wire they
// travel in the classroom's ANSI code page. Events reach the host window as
// the synchronous messages 1124 to 1129 (see relaynet/net_event.h): lParam
// points to the payload, which is valid only during the call.

#include <stdint.h>  // NOLINT(modernize-deprecated-headers): a C interface

#ifdef __cplusplus
extern "C" {
#endif

// Starts the TCP server on the first free port of the configured range
// (9520 to 9540) and the multicast part on group_address:udp_port; the chosen
// port goes to *tcp_port. -1 when already started or no port binds.
int CR_StartMessage(const char* group_address, int udp_port, uintptr_t host_window, int* tcp_port);
// Stops everything; 0 always.
int CR_StopMessage(void);
// mode -3: the client of that name; -2: every client; -1: the multicast
// group; any other n: the clients of group n (0: those in no group).
// 0 when every client addressed took the text; -1 when none is running, the
// text is too long, the named client is not there, or a client refused it
// for being too far behind (its own or the overall send cap: the others
// still get it).
int CR_SendMessage(const char* text, const char* client_name, int mode);
int CR_Group(const char* client_name, int group);
// -1 clears every group; any other number clears that group.
int CR_ClearGroup(int group);
int CR_GetIPState(const char* client_name);
// The host's IPv4 address, or an empty text; valid until the next call.
const char* CR_GetLocalIp(void);
int CR_SetRecDir(const char* folder);
// The server sends no files: -1 always.
int CR_ServerSendFile(const char* text1, const char* text2, int number, const char* text3);
// Acknowledges a handled event; delivery does not wait for it. 0.
int CR_ServerEndHandleMessage(void);
int CR_BeginSave(const char* folder);
int CR_EndSave(void);
int CR_BeginTestNet(int period_seconds);
int CR_EndTestNet(void);
// Appends the client table to "clientlist.txt" in the current folder; -1
// when the file cannot be written.
int CR_ServerGetClient(void);

#ifdef __cplusplus
}
#endif
