/*
 * Decides whether the chat server's TLS certificate is accepted and reports the connection's start
 * and end. TalkClient::Connect calls UseCaCertificates before it connects; the handshake then asks
 * onTLSConnect, whose answer is AcceptCertificate's. onConnect and onDisconnect each pass one
 * event to both listener tables.
 */
#include "talk/talk_connection_listener.h"

#include <glog/logging.h>
#include <gloox/client.h>
#include <gloox/tlsdefault.h>

#include "talk/talk_client.h"
#include "talk/talk_events.h"

namespace lectern::talk {

void UseCaCertificates(gloox::Client& client, const std::string& server,
                       const std::string& ca_file) {
    auto* tls = new gloox::TLSDefault(&client, server);
    if (!tls->init()) {
        LOG(ERROR) << "TLS could not be set up for the chat server";
        // Still owned here: ownership passes only with setEncryptionImpl below.
        delete tls;
        return;
    }
    tls->setCACerts({ca_file});
    client.setCACerts({ca_file});
    client.setEncryptionImpl(tls);  // the client owns it
}

bool AcceptCertificate(const gloox::CertInfo& info) {
    LOG(INFO) << "CertInfo. status[" << info.status << "]";
    LOG(INFO) << "CertInfo. chain[" << info.chain << "]";
    LOG(INFO) << "CertInfo. issuer[" << info.issuer << "]";
    LOG(INFO) << "CertInfo. server[" << info.server << "]";
    LOG(INFO) << "CertInfo. date_from[" << info.date_from << "]";
    LOG(INFO) << "CertInfo. date_to[" << info.date_to << "]";
    LOG(INFO) << "CertInfo. protocol[" << info.protocol << "]";
    LOG(INFO) << "CertInfo. cipher[" << info.cipher << "]";
    LOG(INFO) << "CertInfo. mac[" << info.mac << "]";
    LOG(INFO) << "CertInfo. compression[" << info.compression << "]";
    // The status is a set of flags with CertOk as zero, so a single problem bit, such as an
    // expired certificate or a wrong peer name, is enough to refuse. A false result makes the
    // library drop the connection.
    const bool ok = info.status == gloox::CertOk;
    if (!ok) LOG(ERROR) << "The chat server's certificate was refused: status " << info.status;
    return ok;
}

void TalkConnectionListener::onConnect() {
    LOG(INFO) << " Connected server.";
    const Json::Value event = ServiceEvent("connected", "Connected server.");
    // The same record goes to both tables, so a callback registered in both hears it twice.
    owner_->DispatchClientEvent(event);
    owner_->DispatchRoomEvent(event);
}

void TalkConnectionListener::onDisconnect(gloox::ConnectionError error) {
    LOG(INFO) << "error[" << error << "] disconnected server.";
    const Json::Value event = ServiceEvent("disconnect", "disconnected server.");
    owner_->DispatchClientEvent(event);
    owner_->DispatchRoomEvent(event);
}

bool TalkConnectionListener::onTLSConnect(const gloox::CertInfo& info) {
    return AcceptCertificate(info);
}

}  // namespace lectern::talk
