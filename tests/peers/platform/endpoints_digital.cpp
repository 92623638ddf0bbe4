// The digital resource library ("A00", at the peer's own address): the
// listing its browsing pane asks for, a few demo resources. Their files are
// on the library's FTP server, which the demo has none of.
#include "endpoint_table.h"

namespace {

crest::peer::Response Listing(const crest::peer::Request&) {
    crest::peer::Response r;
    r.body =
        R"([)"
        R"({"RESOURCE_ID":"DR001","RESOURCE_NAME":"春晓（朗读）","FILE_PATH":"audio/chunxiao.mp3",)"
        R"("RESOURCE_SIZE":"1048576","RESOURCE_TYPE":5},)"
        R"({"RESOURCE_ID":"DR002","RESOURCE_NAME":"水的循环","FILE_PATH":"video/water.mp4",)"
        R"("RESOURCE_SIZE":"20971520","RESOURCE_TYPE":6},)"
        R"({"RESOURCE_ID":"DR003","RESOURCE_NAME":"分数的意义","FILE_PATH":"docs/fraction.doc",)"
        R"("RESOURCE_SIZE":"40960","RESOURCE_TYPE":1})"
        R"(])";
    return r;
}

}  // namespace

PEER_ENDPOINT_GROUP(digital) { table.add("GET", "/ResourceLibrary/List", Listing); }
