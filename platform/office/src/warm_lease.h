#pragma once
// A conversion's hold on the warm office (warm_office.h): one conversion at
// a time hands its work to the warm office's LibreOffice, through that
// office's profile.

#include <string>

namespace crest::office {

class WarmLease {
  public:
    WarmLease() = default;
    explicit WarmLease(std::string profile_url) : profile_url_(std::move(profile_url)) {}
    ~WarmLease() { Release(); }
    WarmLease(WarmLease&& other) noexcept : profile_url_(std::move(other.profile_url_)) {
        other.profile_url_.clear();
    }
    WarmLease& operator=(WarmLease&&) = delete;

    explicit operator bool() const { return !profile_url_.empty(); }
    // The -env:UserInstallation URL of the warm office's profile.
    const std::string& profile_url() const { return profile_url_; }
    // The conversion was cut off: the warm office is still at it and is ended
    // (and started anew).
    void CutOff();
    // The conversion has ended; the warm office may be started anew.
    void Release();

  private:
    std::string profile_url_;
};

// The warm office for a conversion with `soffice` (as FindSoffice gives it)
// when it waits for one; an empty lease otherwise.
WarmLease ClaimWarmOffice(const std::string& soffice);

}  // namespace crest::office
