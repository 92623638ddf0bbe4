/*
 * Exposes the shared engine as a dispatch object. Construction registers the methods, subscribes
 * the object to the engine and takes a share in the hidden window; destruction undoes the last
 * two. Host calls go through the registered lambdas to the engine, and the engine's notifications
 * come back through the private overrides, which fire them as events. The window is counted across
 * objects, and the engine gets its handle at each start.
 */
#include "hubcast/cls_hubcast.h"

#include <mutex>

#include "hubcast/mod_enet_server.h"
#include "platform/win/message_window.h"

namespace hubcast {

namespace com = crest::com;
namespace win = crest::win;
using com::Args;
using com::HResult;
using com::Variant;

namespace {

// The hidden window "frmMessageRec", shared by every object of the class and
// kept while any of them lives, so that releasing one object leaves the
// timers of the engine running for the others.
class MessageRecHolder {
  public:
    // Counts no user, so a window made here still goes when the last counted object releases.
    win::Hwnd Get() {
        std::lock_guard lock(mutex_);
        return EnsureLocked();
    }
    void Acquire() {
        std::lock_guard lock(mutex_);
        ++users_;
        EnsureLocked();
    }
    void Release() {
        std::lock_guard lock(mutex_);
        // With two objects the count goes 2, 1 and the window stays; at 0 it is destroyed. The
        // first test keeps an unmatched release from making the count negative.
        if (users_ > 0 && --users_ == 0) window_.reset();
    }

  private:
    win::Hwnd EnsureLocked() {
        // A MessageWindow whose handle has become 0 is treated as missing and replaced.
        if (!window_ || window_->hwnd() == 0) {
            window_ = std::make_unique<win::MessageWindow>(
                win::WindowSpec::Of("HubcastMessageRec", "frmMessageRec"),
                [](win::Message& m) { return win::DefWindowProc(m); });
        }
        return window_->hwnd();
    }

    std::mutex mutex_;  // guards window_, users_
    std::unique_ptr<win::MessageWindow> window_;
    int users_ = 0;
};

MessageRecHolder& Holder() {
    // Never deleted, so an object released while the process is exiting still finds a live holder
    // and mutex.
    static auto* holder = new MessageRecHolder();
    return *holder;
}

}  // namespace

win::Hwnd MessageRecWindow() { return Holder().Get(); }

Cls_Hubcast::Cls_Hubcast(std::shared_ptr<Cls_EnetServer> engine)
    : m_clsEnetServer(std::move(engine)) {
    SetIdentity({"Cls_Hubcast", kHubcastClsid, kHubcastInterfaceIid, kHubcastEventsIid});
    // The engine's bool result is not passed on: the method returns no value, and the call reports
    // kOk either way.
    AddMethod(kDispSendTCPMsg, "SendTCPMsg", {{"strMsg"}, {"strSeatID", Variant::String("")}},
              [this](Args& a, Variant*) {
                  m_clsEnetServer->SendTCPMsg(a[0].ToString(), a[1].ToString());
                  return HResult::kOk;
              });
    AddMethod(kDispSendUDPMsg, "SendUDPMsg", {{"strMsg"}}, [this](Args& a, Variant*) {
        m_clsEnetServer->SendUDPMsg(a[0].ToString());
        return HResult::kOk;
    });
    // The window is asked for at each start rather than kept, so one that has gone is made again
    // before the engine gets its handle. A failed start is a False result, not a failed call.
    AddMethod(kDispStartServer, "StartServer", {}, [this](Args&, Variant* r) {
        *r = Variant::Bool(m_clsEnetServer->StartServer(MessageRecWindow(), 23, 0, false, false));
        return HResult::kOk;
    });
    AddMethod(kDispStopServer, "StopServer", {}, [this](Args&, Variant*) {
        m_clsEnetServer->StopServer();
        return HResult::kOk;
    });
    AddMethod(kDispGetTcpPort, "GetTcpPort", {}, [this](Args&, Variant* r) {
        *r = Variant::I4(m_clsEnetServer->ListenPort());
        return HResult::kOk;
    });
    // The engine keeps this as a plain pointer, so the destructor has to take it back.
    m_clsEnetServer->Subscribe(this);
    Holder().Acquire();
}

Cls_Hubcast::~Cls_Hubcast() {
    // Unsubscribing comes first, so the engine can no longer raise events to this object while the
    // rest of it is torn down.
    m_clsEnetServer->Unsubscribe(this);
    Holder().Release();
}

void Cls_Hubcast::EnetClientOverFlow(const std::string& client_ip_and_seat_id) {
    FireEvent(kEvEnetClientOverFlow, "EnetClientOverFlow",
              Args{Variant::String(client_ip_and_seat_id)});
}

void Cls_Hubcast::EnetConnect(const std::string& seat_id) {
    FireEvent(kEvEnetConnect, "EnetConnect", Args{Variant::String(seat_id)});
}

void Cls_Hubcast::EnetConnectLater(const std::string& seat_id) {
    FireEvent(kEvEnetConnectLater, "EnetConnectLater", Args{Variant::String(seat_id)});
}

void Cls_Hubcast::EnetDisconnect(const std::string& seat_id) {
    FireEvent(kEvEnetDisconnect, "EnetDisconnect", Args{Variant::String(seat_id)});
}

void Cls_Hubcast::EnetDisConnectSafe(const std::string& seat_id) {
    FireEvent(kEvEnetDisConnectSafe, "EnetDisConnectSafe", Args{Variant::String(seat_id)});
}

void Cls_Hubcast::EnetTCPMsgReceive(const std::string& message, const std::string& seat_id) {
    FireEvent(kEvEnetTCPMsgReceive, "EnetTCPMsgReceive",
              Args{Variant::String(message), Variant::String(seat_id)});
}

void Cls_Hubcast::EnetUDPMsgReceive(const std::string& message) {
    FireEvent(kEvEnetUDPMsgReceive, "EnetUDPMsgReceive", Args{Variant::String(message)});
}

void Cls_Hubcast::Error(const std::string& error_message) {
    FireEvent(kEvError, "Error", Args{Variant::String(error_message)});
}

// The variant carries the address of lng_return, so that variable must stay alive until the event
// call returns.
void Cls_Hubcast::GetSafeLock(std::int32_t& lng_return, const std::string& seat_id) {
    // The host's answer reaches the engine through the by-reference value.
    Args args{Variant::RefI4(&lng_return), Variant::String(seat_id)};
    FireEvent(kEvGetSafeLock, "GetSafeLock", args);
}

com::ClassInfo HubcastClassInfo() {
    com::ClassInfo info;
    info.clsid = kHubcastClsid;
    info.progid = kHubcastProgId;
    info.description = kHubcastProgId;
    // Apartment threading keeps calls to an object on the thread that created it, which matters
    // because the engine takes no locks.
    info.threading_model = "Apartment";
    info.typelib_id = kHubcastTypeLib;
    info.typelib_version = "4.0";
    info.typelib_name = "Hubcast";
    // Each creation makes a new object over the same engine; the first one also causes the engine
    // to be built.
    info.create = [] { return std::make_shared<Cls_Hubcast>(Mod_EnetServer::GetEnetServer()); };
    return info;
}

}  // namespace hubcast
