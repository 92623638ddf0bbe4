#pragma once
// The lesson's broker as the platform's messaging service: the platform
// names it for both directions, and the suite's MQTT clients (the program's
// live-course subscription and `pub`) get its account, so the program
// subscribes to the live-course topic there and publishes its notices there.

#include <json/value.h>

#include <string>

#include "harness/ftp_fixture.h"
#include "harness/mosquitto_fixture.h"
#include "harness/platform_peer_fixture.h"

namespace lesson {

// The classroom's FTP share as the school's server runs it: names on the
// wire in GBK, as the class module sends them (they stay UTF-8 on disk).
crest::harness::FtpFixture::Options ClassroomShareOptions();

// A standing answer of the platform peer to GET `path` with `query`.
crest::harness::PeerAnswer PlatformAnswer(const std::string& path, const std::string& query,
                                          const std::string& body);
// JSON on one line, its UTF-8 text as it stands.
std::string CompactJson(const Json::Value& value);

// False with `error` when the platform took no answer or the account could
// not be written.
bool UseBrokerAsMessagingService(crest::harness::PlatformPeerFixture& platform,
                                 const crest::harness::MosquittoFixture& broker,
                                 std::string& error);

}  // namespace lesson
