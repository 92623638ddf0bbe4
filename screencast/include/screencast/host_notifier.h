#pragma once
// How the receiver tells its host that the sender has gone.

namespace crest::cast {

class HostNotifier {
  public:
    virtual ~HostNotifier() = default;

    // The sender's connection dropped or was replaced ("T|Screen|Close").
    virtual void SenderGone() = 0;
};

}  // namespace crest::cast
