// The subject tools' calls that the other groups do not serve: the answer
// report of one question (a JSON POST to the multimedia-teaching service,
// whose address the base group's sub-system lookup gives for "D00").
//
// The report is taken when it is a JSON object whose values are all texts
// and which names its question type; anything else is refused with 400. The
// body itself is recorded like every request.
#include <json/reader.h>

#include <memory>

#include "endpoint_table.h"

namespace {

using crest::peer::Request;
using crest::peer::Response;

Response QuestionReport(const Request& req) {
    Response r;
    Json::CharReaderBuilder builder;
    builder["strictRoot"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value body;
    bool texts = false;
    try {
        texts = reader->parse(req.body.data(), req.body.data() + req.body.size(), &body, nullptr) &&
                body.isObject() && body["questionType"].isString();
    } catch (const Json::Exception&) {
        texts = false;  // nested past the reader's limit
    }
    if (texts)
        for (const auto& name : body.getMemberNames()) texts = texts && body[name].isString();
    if (!texts) {
        r.status = 400;
        r.body = R"({"code":1,"msg":"not a question report"})";
        return r;
    }
    r.body = R"({"code":0,"msg":"ok"})";
    return r;
}

}  // namespace

PEER_ENDPOINT_GROUP(kitbag) { table.add("POST", "/api/mediateach/question/", QuestionReport); }
