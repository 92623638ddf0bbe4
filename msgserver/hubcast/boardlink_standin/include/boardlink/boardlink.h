#pragma once
// Boardlink, the classroom multicast library, as the component calls it:
// start on a group and port with a receive callback, send single-byte texts
// to the group, stop. This build is our own stand-in for the maker's library.
//
// Datagrams carry the text's bytes as they stand (no header, no NUL). The
// socket is bound to any address on the port (shared with SO_REUSEADDR) and
// joins the group when the address is a multicast one; multicast loopback is
// off, so the host does not hear itself. Sends go to group:port. The callback
// runs on the thread that called InitmyDll, inside its message loop.

#include <stdint.h>  // NOLINT(modernize-deprecated-headers): a C interface

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*BoardlinkReceive)(const char* text);

// *result: 0 started; 1 already started; 2 bad group text or port; 3 the
// socket could not be made or bound; 4 the receive thread could not start.
// Returns *result.
int16_t InitmyDll(const char* group, int32_t port, BoardlinkReceive callback, int16_t* result);
// 1 when the whole text was sent; 0 when not started or the send failed.
int16_t SendMyData(const char* text);
// Stops receiving and closes the socket; nothing when not started.
void EXITINIT(void);

#ifdef __cplusplus
}
#endif
