/*
 * Resets a slot completely, so that nothing of its former client carries over to the next one
 * attached to it.
 */
#include "relaynet/client_slot.h"

namespace relaynet {

void ClientSlot::Clear() {
    id = 0;
    peer_address = 0;
    name.clear();
    test_bytes = 0;
    test_flow = 0;
    registered = false;
    group = 0;
    closing = false;
    upload.reset();
    upload_name.clear();
    pending.Clear();
    pending_held.Release();
    link.reset();
}

}  // namespace relaynet
