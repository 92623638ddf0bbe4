#pragma once
// The chat client's connection events: "connected" and "disconnect" to the
// client's and then the room's listeners; TLS is accepted only with a
// certificate that checks out against the configured CA certificates.

#include <gloox/connectionlistener.h>

#include <string>

namespace gloox {
class Client;
}

namespace lectern::talk {

class TalkClient;

// The server's certificate is checked against `ca_file` only. The library's
// own set-up takes the list before its credentials exist and falls back to
// the system's trust, so the client gets a TLS object of its own with the
// list set after.
void UseCaCertificates(gloox::Client& client, const std::string& server,
                       const std::string& ca_file);

// Logs what a TLS handshake showed of the server's certificate; true when
// its status reports no error.
bool AcceptCertificate(const gloox::CertInfo& info);

class TalkConnectionListener final : public gloox::ConnectionListener {
  public:
    explicit TalkConnectionListener(TalkClient* owner) : owner_(owner) {}
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;

  private:
    TalkClient* owner_;
};

}  // namespace lectern::talk
