#pragma once
// The card control: a poll thread watches the card key in the registry and
// hands each card id to the control's window, which raises CardNotice to the
// container on the container's thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/win/message_window.h"

namespace tallybox {

// HKLM, written by the school platform's card program.
inline constexpr const char* kCardKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\NSK\\DDQRT\\";
// Posted by the poll thread to the control's window; wparam 1: an id was stored.
inline constexpr std::uint32_t kWmCardNotice = 1124;
// The poll interval's setting: HKLM "...\App Paths\Cresthall\Tallybox", PollIntervalMs.
inline constexpr const char* kSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Tallybox";

enum DispIds : crest::com::DispId {
    kDispAboutBox = -552,
    kDispTestNotice = 1,
    kDispGetCardInfo = 2,
    kDispResend = 3,
    kEventCardNotice = 1,
};

// The configured poll interval (default one second).
std::chrono::milliseconds PollInterval();

class CTallyboxCtrl final : public crest::com::DispatchObject,
                            public crest::com::PersistPropertyBag {
  public:
    // Created on the container's thread, which receives the events; the poll
    // thread starts at once.
    explicit CTallyboxCtrl(std::chrono::milliseconds poll_interval);
    ~CTallyboxCtrl() override;  // stops and joins the poll thread first

    std::uint32_t PropertyVersion() const override { return 0x10000; }
    void InitNew() override;
    void Load(const crest::com::PropertyBag& bag) override;
    void Save(crest::com::PropertyBag* bag) const override;
    bool IsDirty() const override { return dirty_; }

    // Times AboutBox was asked for (the container shows the box).
    int about_requests() const { return about_requests_; }
    crest::win::Hwnd hwnd() const { return window_ ? window_->hwnd() : 0; }

  private:
    void PollLoop();
    void StoreCardId(const std::string& id);
    std::string CardId() const;
    void TestNotice();

    mutable std::mutex id_mutex_;  // guards card_id_
    std::string card_id_;
    int test_toggle_ = 0;
    std::atomic<bool> resend_{false};
    bool dirty_ = false;
    int about_requests_ = 0;
    std::mt19937 rng_{std::random_device{}()};

    std::unique_ptr<crest::win::MessageWindow> window_;
    std::chrono::milliseconds poll_interval_;
    std::mutex stop_mutex_;  // guards stop_
    std::condition_variable stop_cv_;
    bool stop_ = false;
    std::thread poll_thread_;
};

}  // namespace tallybox
