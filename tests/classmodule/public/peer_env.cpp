/*
 * Registers the shared peer fixture with googletest during static initialisation; googletest owns
 * it, and Peer() only lends a reference.
 */
#include "peer_env.h"

namespace deskpanel::testing {
namespace {

crest::harness::PlatformPeerFixture* const g_peer =
    static_cast<crest::harness::PlatformPeerFixture*>(
        ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

}  // namespace

crest::harness::PlatformPeerFixture& Peer() { return *g_peer; }

}  // namespace deskpanel::testing
