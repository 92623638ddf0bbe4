// The class recording record.
#include <json/value.h>

#include "webservices/big_data.h"
#include "webservices/big_data_messages.h"

namespace lectern {

// Called twice per recording: phase 1 stores the start and sends nothing, phase 2 adds the end and
// posts the whole record. Other phases are ignored. The user, school and subject arguments count
// only in phase 1.
void CBigData::RecordClassVideoEvent(int phase, std::string user_id, std::string school_id,
                                     std::string subject_id) {
    if (!Gate()) return;
    const EventTime now = Now();
    if (phase == 1) {
        // A new recording replaces the whole record.
        ClassVideoEventInfo v;
        // Both IDs and StartTime come from the same clock reading, so they agree with each other.
        v.MainEventID = "I" + now.compact;
        v.IndEventID = "S36" + now.compact;
        v.UserID = std::move(user_id);
        v.ResourceID = CreateRandomID();
        v.StartTime = now.text;
        v.EventType = std::string("1");
        v.SchoolID = std::move(school_id);
        v.Term = term_;
        v.SysID = EventSysID();
        v.SubjectID = std::move(subject_id);
        class_video_ = std::move(v);
        return;
    }
    if (phase != 2) return;
    // Everything but the end time comes from the last phase 1, including the term and the IDs, so
    // phase 1 has to come first. The record is kept after sending, and a repeated phase 2 would
    // reuse its IDs.
    ClassVideoEventInfo& v = class_video_;
    v.EndTime = now.text;
    Json::Value inner(Json::objectValue);
    inner["EndTime"] = v.EndTime;
    inner["EventType"] = v.EventType;
    inner["IndEventID"] = v.IndEventID;
    inner["MainEventID"] = v.MainEventID;
    inner["ResourceID"] = v.ResourceID;
    inner["SchoolID"] = v.SchoolID;
    inner["StartTime"] = v.StartTime;
    inner["SubjectID"] = v.SubjectID;
    inner["SysID"] = v.SysID;
    inner["Term"] = v.Term;
    inner["UserID"] = v.UserID;
    PostEvent(kBigDataClassVideoMsg, "S36", inner, options_.event_pause);
}

}  // namespace lectern
