// Feeds tablet and pairing texts to the tablet handlers of a hub whose
// server does not run (what they send goes nowhere). The first byte picks
// the handler; texts that start "127.0.0.3," come from the current tablet.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comm/communicate.h"
#include "comm/premium_recording.h"
#include "comm/stand_in_owner.h"
#include "comm/tablet_pairing.h"
#include "comm/tablet_texts.h"
#include "support/scratch_folder.h"

namespace {

using namespace crest::comm;

class QuietOwner final : public TabletOwner {
  public:
    TabletContext Tablet() override {
        TabletContext context;
        context.logged_in = true;
        context.pairing_window_open = true;
        context.download_folder = "/nonexistent/DownLoad";
        return context;
    }
    void ClosePairingWindows() override {}
    void ResetTabletButton() override {}
    void PostScreenCast(int) override {}
    void PostHostCommand(std::string command) override {
        // A name from the tablet never leaves the download folder.
        const auto bar = command.rfind('|');
        if (command.rfind("T|UploadPhoto|", 0) == 0 && !IsPlainFileName(command.substr(bar + 1)))
            std::abort();
    }
    void RememberTablet(const std::string&, const std::string&) override {}
    void ClearScreenCastShown() override {}
};

// The hub's registry store, in a scratch folder of the run rather than the
// user's home; set before the hub is made.
const std::string& KeepStoreInScratch() {
    static const crest::fuzz::ScratchFolder folder("tablet-texts-fuzzer");
    static const bool set =
        !folder.path().empty() &&
        setenv("CRESTHALL_REGISTRY", folder.File("registry.db").c_str(), 1) == 0;
    (void)set;
    return folder.path();
}

struct Hub {
    Hub() : store(KeepStoreInScratch()), log(nullptr), hub(owner, log, HubSettings{}) {
        auto handlers =
            std::make_unique<TabletPairing>(hub, std::make_shared<QuietOwner>(), nullptr);
        pairing = handlers.get();
        hub.SetTabletHandlers(std::move(handlers));
        owner.state.m_strTabletKey = "1234";
    }
    std::string store;
    StandInOwner owner;
    CommLog log;
    CCommunicate hub;
    TabletPairing* pairing = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Hub* hub = new Hub();  // one for the whole run, as in the program
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    hub->owner.state.SetTabletAddress("127.0.0.3");
    {
        std::lock_guard lock(hub->owner.state.materials_mutex);
        hub->owner.state.m_vecMaterials = {crest::FileItem{"1", "0", "a.pptx", "/m/a.pptx", ""}};
    }
    TabletPairing& p = *hub->pairing;
    switch (data[0] % 12) {
        case 0:
            p.OnTabletKeyConnect(text);
            break;
        case 1:
            (void)p.OnTabletScanConnect(text);
            break;
        case 2:
            p.OnTabletConnected(text);
            break;
        case 3:
            p.ApplyTabletFileList(text);
            break;
        case 4:
            p.OnTabletFileChange(text);
            break;
        case 5:
            p.OnTabletUploadPhoto(text);
            break;
        case 6:
            p.OnTabletDisconnect(text);
            break;
        case 7:
            p.OnMobileScreenStart(text);
            break;
        case 8:
            p.OnMobileScreenExit(text);
            break;
        case 9:
            p.SendGeneralFileList();
            break;
        case 10:
            (void)MaskPairingKey(text);
            break;
        default:
            (void)ReadPremiumServer(text, 6000);
            break;
    }
    std::lock_guard lock(hub->owner.state.materials_mutex);
    for (const crest::FileItem& item : hub->owner.state.m_vecMaterials)
        if (item.Path != "/m/a.pptx" && !IsPlainFileName(item.Name)) std::abort();
    return 0;
}
