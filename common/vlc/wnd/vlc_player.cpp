#include "common/vlc/vlc_player.h"

#include <vlc/vlc.h>

#include <array>

#include "platform/win/native_window.h"

namespace crest::vlc {
namespace {

static_assert(libvlc_MediaPlayerPlaying == kVlcEventPlaying);
static_assert(libvlc_MediaPlayerEndReached == kVlcEventEndReached);
static_assert(libvlc_MediaPlayerPositionChanged == kVlcEventPositionChanged);

constexpr std::array<libvlc_event_e, 3> kEvents = {
    libvlc_MediaPlayerPlaying, libvlc_MediaPlayerPositionChanged, libvlc_MediaPlayerEndReached};

// In the order a text is compared against; "http" also covers "https".
constexpr std::array<std::string_view, 4> kNetworkSchemes = {"http", "https", "ftp", "rtsp"};

libvlc_instance_t* NewInstance() {
    const std::vector<std::string> arguments = LoadVlcArguments();
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return libvlc_new(static_cast<int>(argv.size()), argv.empty() ? nullptr : argv.data());
}

}  // namespace

bool IsNetworkLocation(std::string_view text) {
    for (std::string_view scheme : kNetworkSchemes) {
        if (text.substr(0, scheme.size()) == scheme) return true;
    }
    return false;
}

CVlcPlayer::~CVlcPlayer() { Close(); }

bool CVlcPlayer::Fail(const char* what) {
    const char* reason = libvlc_errmsg();
    last_error_ = std::string(what) + (reason != nullptr ? std::string(": ") + reason : "");
    return false;
}

bool CVlcPlayer::Play(const std::string& url_or_path) {
    if (instance_ == nullptr) instance_ = NewInstance();
    if (url_or_path.empty()) {
        last_error_ = "no media given";
        return false;
    }
    if (instance_ == nullptr) return Fail("libvlc could not start");
    Stop();

    libvlc_media_t* media = IsNetworkLocation(url_or_path)
                                ? libvlc_media_new_location(instance_, url_or_path.c_str())
                                : libvlc_media_new_path(instance_, url_or_path.c_str());
    if (media == nullptr) return Fail("the media could not be made");
    player_ = libvlc_media_player_new_from_media(media);
    // The player holds its own reference to the media.
    libvlc_media_release(media);
    if (player_ == nullptr) return Fail("the media player could not be made");

    const std::uint64_t xid = win::NativeWindowId(window_);
    if (xid != 0) libvlc_media_player_set_xwindow(player_, static_cast<std::uint32_t>(xid));
    // Attached before playing starts, so a short clip cannot raise an event
    // before anyone listens.
    Attach();
    if (libvlc_media_player_play(player_) != 0) Fail("playing could not start");
    return true;
}

void CVlcPlayer::Attach() {
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
    for (libvlc_event_e type : kEvents) libvlc_event_attach(events, type, &OnVlcEvent, this);
}

void CVlcPlayer::Detach() {
    // libvlc sends events under the manager's lock, which detaching takes:
    // once this returns, no callback runs or starts.
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
    for (libvlc_event_e type : kEvents) libvlc_event_detach(events, type, &OnVlcEvent, this);
}

void CVlcPlayer::Stop() {
    if (player_ == nullptr) return;
    Detach();
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
    player_ = nullptr;
    volume_ = -1;
}

void CVlcPlayer::Close() {
    Stop();
    if (instance_ != nullptr) {
        libvlc_release(instance_);
        instance_ = nullptr;
    }
}

bool CVlcPlayer::IsPlaying() const {
    return player_ != nullptr && libvlc_media_player_is_playing(player_) != 0;
}

void CVlcPlayer::Pause() {
    if (player_ != nullptr) libvlc_media_player_set_pause(player_, 1);
}

void CVlcPlayer::Resume() {
    if (player_ != nullptr) libvlc_media_player_set_pause(player_, 0);
}

std::int64_t CVlcPlayer::LengthMs() const {
    if (player_ == nullptr) return 0;
    const libvlc_time_t length = libvlc_media_player_get_length(player_);
    return length > 0 ? length : 0;
}

std::int64_t CVlcPlayer::TimeMs() const {
    if (player_ == nullptr) return 0;
    const libvlc_time_t time = libvlc_media_player_get_time(player_);
    return time > 0 ? time : 0;
}

float CVlcPlayer::Position() const {
    if (player_ == nullptr) return 0.0f;
    const float position = libvlc_media_player_get_position(player_);
    return position > 0.0f ? position : 0.0f;
}

void CVlcPlayer::SetPosition(float position) {
    if (player_ != nullptr) libvlc_media_player_set_position(player_, position);
}

void CVlcPlayer::SetVolume(int volume) {
    if (player_ == nullptr) return;
    libvlc_audio_set_volume(player_, volume);
    volume_ = volume;
}

void CVlcPlayer::OnVlcEvent(const libvlc_event_t* event, void* data) {
    auto* player = static_cast<CVlcPlayer*>(data);
    if (player == nullptr || event == nullptr) return;
    const Callback* callback = nullptr;
    switch (event->type) {
        case libvlc_MediaPlayerPlaying:
            callback = &player->on_playing_;
            break;
        case libvlc_MediaPlayerPositionChanged:
            callback = &player->on_position_changed_;
            break;
        case libvlc_MediaPlayerEndReached:
            callback = &player->on_end_reached_;
            break;
        default:
            return;
    }
    if (*callback) (*callback)(player);
}

}  // namespace crest::vlc
