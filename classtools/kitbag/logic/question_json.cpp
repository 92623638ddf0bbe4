/*
 * Turns JSON values into indented or compact text and builds the question list sent when answering
 * starts. Both forms end in a line break, which callers that append to the text must allow for.
 */
#include "kitbag/question_json.h"

#include <json/writer.h>

namespace kitbag {

namespace {

std::string Write(const Json::Value& value, const char* indentation) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = indentation;
    builder["emitUTF8"] = true;
    builder["commentStyle"] = "None";
    return Json::writeString(builder, value) + "\n";
}

}  // namespace

std::string StyledJson(const Json::Value& value) { return Write(value, "   "); }

std::string CompactJson(const Json::Value& value) { return Write(value, ""); }

std::string StartQuestionsJson(const std::vector<QuestionRecord>& questions) {
    Json::Value list(Json::arrayValue);
    for (const QuestionRecord& q : questions) {
        Json::Value item(Json::objectValue);
        item["Index"] = q.Index;
        item["QueType"] = q.QueType;
        // The answer, content and student answer keys are present but blank, whatever the record
        // holds.
        item["QueAnswer"] = "";
        item["QueTitle"] = q.QueTitle;
        item["OptionsNum"] = q.OptionsNum;
        item["Content"] = "";
        item["StuAnswer"] = "";
        list.append(item);
    }
    return StyledJson(list);
}

}  // namespace kitbag
