/*
 * Pairs one tablet at a time with the teacher's host and handles what that tablet sends
 * afterwards. A key or scan request is checked, noted as pending and answered with connection
 * data; the tablet's confirmation then uses up the pending entry, makes its sender the current
 * tablet and triggers the file list. Later file, photo and screen cast messages count only when
 * they come from that current address. The address, key and known tablets are guarded by
 * tablet_mutex, the materials by materials_mutex and the pending entries by pending_mutex_.
 */
#include "comm/tablet_pairing.h"

#include <glog/logging.h>

#include <algorithm>

#include "comm/command_text.h"
#include "comm/communicate.h"
#include "comm/service_messages.h"
#include "comm/tablet_texts.h"
#include "platform/gfx/image_codec.h"

namespace crest::comm {
namespace {

constexpr const char* kKnownTabletMode = "1";
constexpr const char* kKeyMode = "3";
constexpr const char* kDisconnectPad = "T|MT_DISCONNECT_PAD";
constexpr const char* kScreenExit = "T|MT_PCSCREEN_EXIT";

// Folds only A to Z, so the result does not depend on the locale; other bytes pass unchanged.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

bool SameMac(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// The sender part of a handler text ("<sender>,<word>|...").
std::string SenderOf(const std::string& handler_text) {
    // Without a comma, find gives npos and the whole text counts as the sender.
    return handler_text.substr(0, handler_text.find(','));
}

// The '|'-fields of the part after the sender; empty without one.
std::vector<std::string> WordFields(const std::string& handler_text) {
    const auto comma = handler_text.find(',');
    if (comma == std::string::npos) return {};
    // For "a,W|x" the fields are "W" and "x", so callers find the first argument at index 1.
    return SplitString(std::string_view(handler_text).substr(comma + 1), '|');
}

}  // namespace

TabletPairing::TabletPairing(CCommunicate& hub, std::shared_ptr<TabletOwner> owner,
                             std::shared_ptr<ScreenCastBinding> receiver)
    : hub_(hub), owner_(std::move(owner)), receiver_(std::move(receiver)) {}

// ---- pairing ----

void TabletPairing::OnTabletKeyConnect(const std::string& text) {
    const TabletContext context = owner_->Tablet();
    if (!context.logged_in) return;
    const auto fields = SplitString(text, '|');
    // The key at index 5 is the last field read, so six fields are required before the references
    // below are taken.
    if (fields.size() < 6) return;
    const std::string& mac = fields[2];
    const std::string& mode = fields[4];
    const std::string& key = fields[5];
    LOG(INFO) << "平板主动连接&密钥连接：" << MaskPairingKey(text);

    ClassroomState& state = hub_.Owner().State();
    if (mode == kKnownTabletMode) {
        std::lock_guard lock(state.tablet_mutex);
        // A known tablet gets in without a key, but only while no tablet is current; unlike key
        // mode, it never displaces one.
        if (!state.m_strTabletAddress.empty()) return;
        const auto& known = state.m_vecKnownTablets;
        if (std::none_of(known.begin(), known.end(),
                         [&](const std::string& k) { return SameMac(k, mac); }))
            return;
    } else if (mode == kKeyMode) {
        // Carries the decision out of the locked block, so the owner is asked for a new key with
        // tablet_mutex released.
        bool voided = false;
        {
            std::lock_guard lock(state.tablet_mutex);
            // No key is shown after start-up or logout: an empty one pairs nothing.
            if (state.m_strTabletKey.empty()) {
                LOG(INFO) << "平板密钥连接：密钥不符，不应答";
                return;
            }
            if (key != state.m_strTabletKey) {
                LOG(INFO) << "平板密钥连接：密钥不符，不应答";
                // Four digits do not stand up to guessing: the key goes, and
                // the right one comes too late after it.
                if (++state.m_nWrongTabletKeys < kMaxWrongTabletKeys) return;
                // Cleared under the same lock as the count: a request that arrives before the new
                // key is set meets the empty key and is turned away.
                state.m_strTabletKey.clear();
                voided = true;
            }
        }
        if (voided) {
            LOG(INFO) << "平板密钥连接：密钥错误" << kMaxWrongTabletKeys << "次，更换密钥";
            owner_->RenewPairingKey();
            return;
        }
        // Only after the key has matched, so a wrong key cannot push out the tablet in use.
        ReplaceCurrentTablet();
        owner_->ClosePairingWindows();
    } else {
        return;
    }
    owner_->ResetTabletButton();
    // Noted before the answer is sent, so a quick confirmation already finds its entry. The
    // scanner stays empty because this request gives no sender address; such an entry can be
    // matched by MAC only.
    AddPending({mac, {}});
    hub_.SendServiceMessage(kTabletConnectCode, ConnectDataFor(mac, context));
}

// Returns the answer instead of sending it; an empty string means the request was refused.
std::string TabletPairing::OnTabletScanConnect(const std::string& handler_text) {
    const auto fields = SplitString(handler_text, '|');
    if (fields.size() < 3) return {};
    const TabletContext context = owner_->Tablet();
    // The QR code is shown only by a pairing window of a logged-in teacher.
    if (!context.logged_in || !context.pairing_window_open) {
        LOG(INFO) << "平板扫码连接：未登录或未打开平板连接窗口，不应答：" << handler_text;
        return {};
    }
    LOG(INFO) << "平板扫码连接：" << handler_text;
    ReplaceCurrentTablet();
    owner_->ClosePairingWindows();
    // The sender is kept beside the MAC, so a confirmation that carries no MAC can still be
    // matched to this scan.
    AddPending({fields[1], SenderOf(handler_text)});
    return ConnectDataFor(fields[1], context);
}

void TabletPairing::OnTabletConnected(const std::string& handler_text) {
    const auto parts = SplitString(handler_text, ',');
    if (parts.size() < 2) return;
    LOG(INFO) << "平板连接成功：" << handler_text;
    const std::string& sender = parts[0];
    const auto fields = SplitString(parts[1], '|');
    // Only a word with exactly three fields carries a MAC: "a,W|m|x" gives "m", while "a,W" leaves
    // it empty and the match falls back to the sender.
    const std::string mac = fields.size() == 3 ? fields[1] : std::string();
    // Taking the entry removes it, so one answered request admits one confirmation, and an unasked
    // one changes nothing.
    if (!TakePending(mac, sender)) {
        LOG(INFO) << "平板连接：没有待连接的配对应答，不作为当前平板：" << handler_text;
        return;
    }

    ClassroomState& state = hub_.Owner().State();
    if (!mac.empty()) {
        bool added = false;
        {
            std::lock_guard lock(state.tablet_mutex);
            auto& known = state.m_vecKnownTablets;
            if (std::find(known.begin(), known.end(), mac) == known.end()) {
                known.push_back(mac);
                added = true;
            }
        }
        // Runs after the lock is released, and only for a MAC that was not in the list yet.
        if (added) owner_->RememberTablet(owner_->Tablet().user_id, mac);
    }
    owner_->ClosePairingWindows();

    std::string previous;
    {
        std::lock_guard lock(state.tablet_mutex);
        state.m_strTabletAddress = sender;
        // Swapping with an empty string reads and clears the previous address in one step, so the
        // displaced tablet is told to go only once.
        previous.swap(state.m_strPrevTabletAddress);
    }
    // The tablet that connects again is not told to go.
    if (!previous.empty() && previous != sender) hub_.SendToClient(previous, kDisconnectPad);
    owner_->PostScreenCast(1);
    // Must follow the storing of the new address, since the list goes to whichever tablet is
    // current.
    SendGeneralFileList();
}

// Moves the current address to the previous one, where it waits until the new tablet confirms.
// Until then no tablet is current, so messages from the old one are dropped. With no current
// tablet it returns early, which keeps a previous address left by a pairing that was never
// confirmed.
void TabletPairing::ReplaceCurrentTablet() {
    ClassroomState& state = hub_.Owner().State();
    std::lock_guard lock(state.tablet_mutex);
    if (state.m_strTabletAddress.empty()) return;
    state.m_strPrevTabletAddress = state.m_strTabletAddress;
    state.m_strTabletAddress.clear();
}

void TabletPairing::AddPending(Pending pending) {
    std::lock_guard lock(pending_mutex_);
    // New entries go to the back, so the front is the oldest; dropping it keeps the list within
    // kMaxPending when requests are never confirmed.
    if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin());
    pending_.push_back(std::move(pending));
}

bool TabletPairing::TakePending(const std::string& mac, const std::string& sender) {
    std::lock_guard lock(pending_mutex_);
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) {
        // With a MAC, the first entry with the same MAC matches, ignoring case. Without one, only
        // a scan entry from the same sender does; the check for an empty scanner keeps key entries
        // out.
        return mac.empty() ? !p.scanner.empty() && p.scanner == sender : SameMac(p.mac, mac);
    });
    if (it == pending_.end()) return false;
    pending_.erase(it);
    return true;
}

std::string TabletPairing::ConnectDataFor(const std::string& mac, const TabletContext& context) {
    ConnectData data;
    data.mac = mac;
    data.teacher_address = hub_.LocalAddress();
    data.tcp_port = std::to_string(hub_.Owner().State().m_nTcpPort);
    data.ftp_address = hub_.FtpAddress();
    data.ftp_port = hub_.FtpPort();
    data.ftp_user = hub_.FtpUser();
    data.ftp_password = hub_.FtpPassword();
    data.download_link = context.download_link;
    data.screen_cast_port = std::to_string(context.screen_cast_port);
    data.screen_width = std::to_string(context.screen_width);
    data.screen_height = std::to_string(context.screen_height);
    data.room_name = context.room_name;
    return BuildConnectData(data);
}

// ---- the file list ----

void TabletPairing::SendGeneralFileList() {
    ClassroomState& state = hub_.Owner().State();
    const std::string tablet = state.TabletAddress();
    if (tablet.empty()) return;
    const TabletContext context = owner_->Tablet();
    std::vector<FileItem> materials;
    std::string shown;
    {
        // Copied under the lock, so building the links and sending do not hold up other users of
        // the materials.
        std::lock_guard lock(state.materials_mutex);
        materials = state.m_vecMaterials;
        shown = state.m_strShownFile;
    }
    hub_.SendToClient(tablet, BuildTabletFileList(materials, shown, [&](const std::string& path) {
                          return hub_.FileLink(path);
                      }));
    if (context.screen_cast_shown) owner_->PostScreenCast(2);
}

void TabletPairing::ApplyTabletFileList(const std::string& handler_text) {
    if (!FromCurrentTablet(handler_text, "PC_GeneralClientQuit")) return;
    std::vector<TabletListItem> items;
    if (!ReadTabletFileList(handler_text, items)) return;
    const TabletContext context = owner_->Tablet();
    ClassroomState& state = hub_.Owner().State();
    std::vector<std::string> refused;
    {
        // Held from reading the old list to storing the new one, so a change made elsewhere cannot
        // be lost in between.
        std::lock_guard lock(state.materials_mutex);
        state.m_vecMaterials =
            ApplyTabletOrder(state.m_vecMaterials, items, context.download_folder, &refused);
    }
    for (const std::string& name : refused)
        LOG(ERROR) << "平板资料列表：文件名无效，未加入：" << name;
}

void TabletPairing::OnTabletFileChange(const std::string& handler_text) {
    if (!FromCurrentTablet(handler_text, "PC_GeneralFileChange")) return;
    const auto fields = WordFields(handler_text);
    if (fields.size() < 2) return;
    owner_->PostHostCommand("T|SwitchFile|" + fields[1]);
}

void TabletPairing::OnTabletUploadPhoto(const std::string& handler_text) {
    if (!FromCurrentTablet(handler_text, "PC_GeneralClient_Upload_Photo")) return;
    const auto fields = WordFields(handler_text);
    if (fields.size() < 2) return;
    const std::string& name = fields[1];
    const TabletContext context = owner_->Tablet();
    const std::string path = FileInFolder(context.download_folder, name);
    if (path.empty()) {
        LOG(ERROR) << "Upload Photo: the name is no plain file name! " << handler_text;
        return;
    }
    // Decoded only to prove that the file loads as an image; the host command carries just the
    // name.
    QImage image;
    if (!gfx::LoadImageFile(path, &image)) {
        LOG(ERROR) << "Upload Photo Load image failed! " << handler_text;
        return;
    }
    owner_->PostHostCommand("T|UploadPhoto|" + name);
}

// ---- going, and the screen cast ----

void TabletPairing::OnTabletDisconnect(const std::string& who) {
    const auto parts = SplitString(who, ',');
    ClassroomState& state = hub_.Owner().State();
    // A bare address reports a lost connection; "address,word" is the tablet's own goodbye, which
    // ends the cast without asking for its state.
    if (parts.size() == 1) {
        // A lost connection: the cast windows stay while the cast still runs.
        if (state.TabletAddress() != who) return;
        const auto cast = receiver_ ? GetScreenCastState(*receiver_) : std::nullopt;
        // Only a known negative state closes the windows: -1 does, while 0 or no state at all
        // leaves them open.
        if (cast && *cast < 0) owner_->PostScreenCast(3);
        std::lock_guard lock(state.tablet_mutex);
        // Compared again under the lock, because another tablet may have become current since the
        // first check.
        if (state.m_strTabletAddress == who) state.m_strTabletAddress.clear();
    } else if (parts.size() == 2) {
        {
            std::lock_guard lock(state.tablet_mutex);
            // An empty sender would equal the empty address that stands for no current tablet, so
            // it is refused first.
            if (parts[0].empty() || parts[0] != state.m_strTabletAddress) return;
            state.m_strTabletAddress.clear();
        }
        owner_->PostScreenCast(3);
    }
}

void TabletPairing::OnMobileScreenStart(const std::string& handler_text) {
    if (FromCurrentTablet(handler_text, "MP_START_SCREEN")) owner_->PostScreenCast(2);
}

void TabletPairing::OnMobileScreenExit(const std::string& handler_text) {
    if (FromCurrentTablet(handler_text, "MP_MOBILESCREEN_EXIT")) owner_->PostScreenCast(3);
}

void TabletPairing::SendScreenCastExit() {
    owner_->ClearScreenCastShown();
    hub_.SendToClient(hub_.Owner().State().TabletAddress(), kScreenExit);
}

bool TabletPairing::FromCurrentTablet(const std::string& handler_text, const char* word) {
    const std::string sender = SenderOf(handler_text);
    // The test for an empty sender matters while no tablet is current: the stored address is empty
    // then, and a text such as ",W" would otherwise pass.
    if (!sender.empty() && sender == hub_.Owner().State().TabletAddress()) return true;
    LOG(INFO) << "丢弃平板消息：" << word << " 不是当前平板发来的：" << sender;
    return false;
}

}  // namespace crest::comm
