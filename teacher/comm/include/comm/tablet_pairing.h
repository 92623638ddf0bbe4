#pragma once
// The hub's tablet handlers: pairing (by the QR code of a pairing window, by
// the key it shows, or a known tablet asking through the messaging service),
// the file list the tablet sees and sends back, its photos and file
// switches, its screen cast and its going.
//
// Key pairing is answered only for the key shown, tried rightly within the
// first kMaxWrongTabletKeys tries: the last wrong one voids the key and the
// console makes and shows a new one. A wrong key gets no answer.
//
// Pairing answers a request with the connect data; the tablet then connects,
// registers and says "PC_GeneralConnect", which makes it the current tablet
// only while an answer is outstanding for it. A tablet it replaces is told to
// disconnect once the new one has connected. The tablet's other words act
// only when they come from the current tablet.
//
// Called on the server thread (router), the messaging service's threads
// (key pairing) and the console's thread (file list, screen-cast exit).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/client_handlers.h"
#include "comm/screen_cast_binding.h"
#include "comm/tablet_owner.h"

namespace crest::comm {

class CCommunicate;

// Wrong keys one pairing key may be tried with; the last of them voids it.
inline constexpr int kMaxWrongTabletKeys = 5;

class TabletPairing final : public TabletHandlers {
  public:
    TabletPairing(CCommunicate& hub, std::shared_ptr<TabletOwner> owner,
                  std::shared_ptr<ScreenCastBinding> receiver);

    void OnTabletKeyConnect(const std::string& text) override;
    std::string OnTabletScanConnect(const std::string& handler_text) override;
    void OnTabletConnected(const std::string& handler_text) override;
    void SendGeneralFileList() override;
    void ApplyTabletFileList(const std::string& handler_text) override;
    void OnTabletFileChange(const std::string& handler_text) override;
    void OnTabletUploadPhoto(const std::string& handler_text) override;
    void OnTabletDisconnect(const std::string& who) override;
    void OnMobileScreenStart(const std::string& handler_text) override;
    void OnMobileScreenExit(const std::string& handler_text) override;
    void SendScreenCastExit() override;

  private:
    // A pairing answered and not yet connected: the MAC it named, and for a
    // scan the address of the connection that asked.
    struct Pending {
        std::string mac;
        std::string scanner;
    };
    static constexpr std::size_t kMaxPending = 32;

    std::string ConnectDataFor(const std::string& mac, const TabletContext& context);
    void AddPending(Pending pending);
    // Takes the outstanding answer that `mac` (or, without one, `sender`) answers.
    bool TakePending(const std::string& mac, const std::string& sender);
    // The current tablet, as it stood, becomes the previous one.
    void ReplaceCurrentTablet();
    // The handler text comes from the current tablet; logged when not.
    bool FromCurrentTablet(const std::string& handler_text, const char* word);

    CCommunicate& hub_;
    std::shared_ptr<TabletOwner> owner_;
    std::shared_ptr<ScreenCastBinding> receiver_;
    std::mutex pending_mutex_;  // guards pending_; never held with the tablet lock
    std::vector<Pending> pending_;
};

}  // namespace crest::comm
