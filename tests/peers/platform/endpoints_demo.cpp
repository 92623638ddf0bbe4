// Demo answers: what the peer says when nothing else is set.
//
// A new group of endpoints goes in a file of its own, endpoints_<group>.cpp
// in this folder (the build picks it up):
//
//   #include "endpoint_table.h"
//
//   PEER_ENDPOINT_GROUP(my_group) {
//       table.add("GET", "/fixed", 200, R"({"code":0})");       // fixed answer
//       table.add("POST", "/computed", [](const crest::peer::Request& req) {
//           crest::peer::Response r;
//           r.body = "{\"user\":\"" + req.Param("user") + "\"}";  // UTF-8 even if sent as GBK
//           return r;
//       });
//   }
//
// Tests override any of these at run time (POST /__peer/answer).
#include "endpoint_table.h"

PEER_ENDPOINT_GROUP(demo) { table.add("GET", "/health", 200, R"({"status":"ok"})"); }
