// Tool use, training use and the lesson record.
#include <json/value.h>

#include "webservices/big_data.h"
#include "webservices/big_data_messages.h"

namespace lectern {
namespace {

// Longest material ID, in bytes, that goes into the lesson record; TeachObject cuts longer ones.
constexpr std::size_t kMaterialIdLength = 10;

// Ends the oldest open item of `code`: the first with that type and no end.
template <class Item>
void EndFirstOpen(std::vector<Item>& items, const std::string& code, const std::string& time) {
    // New items are appended, so the first match is the earliest start. If one code was started
    // twice, the first stop closes the earlier item and the later one stays open. With no open
    // match nothing changes.
    for (Item& item : items) {
        if (item.Type == code && item.EndTime.empty()) {
            item.EndTime = time;
            return;
        }
    }
}

// Takes the record by non-const reference because it shortens material IDs in place. The caller
// must hold the mutex that guards the record, as RecordTeachEvent does.
Json::Value TeachObject(TeachEventInfo& t) {
    Json::Value inner(Json::objectValue);
    inner["ClassID"] = t.ClassID;
    inner["ClassRoomID"] = t.ClassRoomID;
    inner["ClassType"] = t.ClassType;
    inner["EndTime"] = t.EndTime;
    inner["IndEventID"] = t.IndEventID;
    inner["Istourist"] = t.Istourist;
    inner["LessonID"] = t.LessonID;
    inner["MainEventID"] = t.MainEventID;
    // Starts as null, and the first append turns it into an array. A lesson without materials is
    // therefore sent with null, not with an empty array; Tools and Trains below work the same way.
    inner["MaterialID"] = Json::Value(Json::nullValue);
    for (TeachMaterialInfo& m : t.Materials) {
        // The size test matters: resize alone would pad a shorter ID with NUL bytes. A 12-byte ID
        // keeps its first 10 bytes.
        if (m.ID.size() > kMaterialIdLength) m.ID.resize(kMaterialIdLength);
        Json::Value item(Json::objectValue);
        item["MaterialID"] = m.ID;
        item["MaterialName"] = m.Name;
        item["MaterialSource"] = m.Source;
        inner["MaterialID"].append(item);
    }
    inner["SchoolID"] = t.SchoolID;
    inner["StartTime"] = t.StartTime;
    inner["SubjectID"] = t.SubjectID;
    inner["SysID"] = t.SysID;
    inner["TeachMode"] = t.TeachMode;
    inner["Term"] = t.Term;
    inner["Tools"] = Json::Value(Json::nullValue);
    for (const ToolUseItem& tool : t.Tools) {
        Json::Value item(Json::objectValue);
        item["EndTime"] = tool.EndTime;
        item["Remark"] = tool.Remark;
        item["StartTime"] = tool.StartTime;
        item["Type"] = tool.Type;
        inner["Tools"].append(item);
    }
    inner["Trains"] = Json::Value(Json::nullValue);
    for (const TrainUseItem& train : t.Trains) {
        Json::Value item(Json::objectValue);
        item["EndTime"] = train.EndTime;
        item["StartTime"] = train.StartTime;
        item["Type"] = train.Type;
        inner["Trains"].append(item);
    }
    inner["UserID"] = t.UserID;
    return inner;
}

}  // namespace

// Phase 1 opens an item and phase 2 closes the oldest open one with the same code; other phases
// change nothing. The items wait in teach_ until RecordTeachEvent sends them with the lesson.
void CBigData::RecordToolUse(int phase, std::string code) {
    if (!Gate()) return;
    const EventTime now = Now();
    std::lock_guard lock(teach_mutex_);
    if (phase == 1) {
        teach_.Tools.push_back({now.text, "", std::move(code), "1"});
    } else if (phase == 2) {
        EndFirstOpen(teach_.Tools, code, now.text);
    }
}

void CBigData::RecordTrainUse(int phase, std::string code) {
    if (!Gate()) return;
    const EventTime now = Now();
    std::lock_guard lock(teach_mutex_);
    if (phase == 1) {
        teach_.Trains.push_back({now.text, "", std::move(code)});
    } else if (phase == 2) {
        EndFirstOpen(teach_.Trains, code, now.text);
    }
}

// Phase 1 starts a fresh record in teach_, and phase 2 stamps the end and posts it. The IDs passed
// with phase 2 are ignored: what is sent are those stored by phase 1.
void CBigData::RecordTeachEvent(int phase, std::string user_id, std::string lesson_id,
                                std::string school_id, std::string subject_id,
                                std::string class_room_id, std::string class_id,
                                std::string class_type) {
    if (!Gate()) return;
    if (phase != 1 && phase != 2) return;
    const EventTime now = Now();
    if (phase == 1) {
        std::lock_guard lock(teach_mutex_);
        // Drops whatever was collected before this start, so that it is not reported as part of
        // the new lesson.
        teach_.Materials.clear();
        teach_.Tools.clear();
        teach_.Trains.clear();
        // Both event IDs are built from the same time value, so within one lesson they differ only
        // in their prefix.
        teach_.MainEventID = "C1" + now.compact;
        teach_.IndEventID = "S30" + now.compact;
        teach_.UserID = std::move(user_id);
        teach_.EndTime.clear();
        teach_.Istourist = false;
        teach_.LessonID = std::move(lesson_id);
        teach_.TeachMode = "SM12";
        teach_.SchoolID = std::move(school_id);
        teach_.Term = term_;
        teach_.SysID = EventSysID();
        teach_.SubjectID = std::move(subject_id);
        teach_.ClassRoomID = std::move(class_room_id);
        teach_.ClassID = std::move(class_id);
        teach_.ClassType = std::move(class_type);
        teach_.StartTime = now.text;
        return;
    }
    Json::Value inner;
    {
        // The lock covers stamping, copying into JSON and clearing as one step, so a tool or
        // training use recorded meanwhile lands either in this report or in the lists after it,
        // never half in both.
        std::lock_guard lock(teach_mutex_);
        teach_.EndTime = now.text;
        inner = TeachObject(teach_);
        teach_.Materials.clear();
        teach_.Tools.clear();
        teach_.Trains.clear();
    }
    // Runs after the lock is released. The JSON is an independent copy, so posting does not hold
    // up threads that record tool or training use.
    PostEvent(kBigDataTeachMsg, "S30", inner, options_.event_pause);
}

}  // namespace lectern
