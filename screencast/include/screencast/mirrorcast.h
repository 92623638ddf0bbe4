#pragma once
// The exports of libmirrorcast.so, bound by name by the teacher program.
// Each returns 1 on success and 0 on failure and lets no exception out.

#ifdef __cplusplus
extern "C" {
#endif

typedef void* MrcHandle;

// Creates the receiver, writes its handle into *handle as soon as it exists
// (free it with Mrc_Stop even when this fails), and starts listening on `port`
// for a sender; `client_ip` (UTF-8, may be empty or null) restricts the
// sender's dotted IPv4 address. `host_window` is the window drawn into and
// told when the sender goes.
int Mrc_Init(void* host_window, int port, const char* client_ip, MrcHandle* handle);

// 0: draw only; 1: also append every frame to "Titanic.ts".
int Mrc_SetShowMode(MrcHandle handle, int mode);

// Starts receiving, decoding and drawing.
int Mrc_Run(MrcHandle handle);

// Does nothing; returns 0.
int Mrc_UpdateWindow(MrcHandle handle);

// Stops every thread and frees the receiver; the handle is invalid afterwards.
int Mrc_Stop(MrcHandle handle);

// Writes -1 into *state when no sender is connected, 0 when one is.
int Mrc_GetState(MrcHandle handle, int* state);

#ifdef __cplusplus
}
#endif
