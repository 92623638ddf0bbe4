// The six exports of libmirrorcast.so.

#include <new>

#include "host_binding.h"
#include "screencast/cast_log.h"
#include "screencast/mirrorcast.h"
#include "screencast/screen_cast_receiver.h"

using crest::cast::CastLog;
using crest::cast::ScreenCastReceiver;

namespace {

ScreenCastReceiver* FromHandle(MrcHandle handle) {
    // The cast checks nothing, so the handle must be the pointer Mrc_Init wrote and must not have
    // been through Mrc_Stop.
    return static_cast<ScreenCastReceiver*>(handle);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int Mrc_Init(void* host_window, int port,
                                                               const char* client_ip,
                                                               MrcHandle* handle) {
    try {
        auto* receiver =
            new (std::nothrow) ScreenCastReceiver(crest::cast::BindHostWindow(host_window));
        // Here, and when the binding or the constructor throws, *handle keeps the value the caller
        // had in it.
        if (!receiver) return 0;
        // Handed out before the window check and Init, so after a 0 from either the caller still
        // holds a receiver to pass to Mrc_Stop.
        if (handle) *handle = receiver;
        if (!host_window) return 0;
        return receiver->Init(port, client_ip) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int Mrc_SetShowMode(MrcHandle handle, int mode) {
    if (!handle) return 0;
    try {
        // The mode is passed on unchecked, so the result is 1 for any value unless the call
        // throws.
        FromHandle(handle)->SetShowMode(mode);
        return 1;
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int Mrc_Run(MrcHandle handle) {
    if (!handle) return 0;
    try {
        return FromHandle(handle)->Run() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int Mrc_UpdateWindow(MrcHandle) { return 0; }

extern "C" __attribute__((visibility("default"))) int Mrc_Stop(MrcHandle handle) {
    if (!handle) return 0;
    try {
        // The handle came by value, so the caller's copy stays non-null and the check above cannot
        // recognise it as already stopped.
        delete FromHandle(handle);
        return 1;
    } catch (...) {
        return 0;
    }
}

extern "C" __attribute__((visibility("default"))) int Mrc_GetState(MrcHandle handle, int* state) {
    if (!handle || !state) return 0;
    try {
        *state = FromHandle(handle)->State();
        CastLog("GetState");
        CastLog("返回状态为：%d", *state);
        return 1;
    } catch (...) {
        return 0;
    }
}
