/*
 * Overlays a server's options with the limits kept in the registry: the key is opened once for
 * reading, and four values are each read into a field of their own.
 */
#include "comm/tcp_server.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace crest::comm {

ServerOptions WithStoredLimits(ServerOptions options) {
    namespace reg = crest::registry;
    reg::Key key;
    // Without a readable key the caller's options come back unchanged.
    if (!reg::Ok(
            reg::OpenKey(reg::Root::kLocalMachine, kServerSettingsKey, reg::Access::kRead, &key)))
        return options;
    reg::ReadPositiveDword(key, "MaxClients", &options.max_clients);
    reg::ReadPositiveDword(key, "MaxClientsPerAddress", &options.max_clients_per_address);
    reg::ReadMilliseconds(key, "RegisterTimeoutMs", &options.register_timeout);
    reg::ReadMilliseconds(key, "AcceptErrorPauseMs", &options.accept_error_pause);
    return options;
}

}  // namespace crest::comm
