// Login, praise and resource-use events.
#include <json/value.h>

#include "base/file_paths.h"
#include "base/file_types.h"
#include "webservices/big_data.h"
#include "webservices/big_data_messages.h"

namespace lectern {
namespace {

// Each filter is a label and its patterns, parted by "|". ResourceFormat passes them to
// IsExtensionInFilter, so a further file type belongs in the pattern part, written like its
// neighbours.
constexpr const char* kPictureFormatFilter =
    "Picture Files(*.bmp,*.jpg,etc)|*.bmp;*.jpg;*.jpeg;*.png;*.tiff;*.gif;*.pcx;*.tga;*.exif;"
    "*.fpx;*.svg;*.psd;*.cdr;*.pcd;*.dxf;*.ufo;*.eps;*.ai;*.raw;|";
constexpr const char* kAudioFormatFilter =
    "Audio Files(*.mp3,*.wma,etc)|*.mp3;*.wma;*.wav;*.mid;*.rmi;*.aac;*.ac3;*.aiff;*.amr;*.m4a;"
    "*.mka;*.mp2;*.ogg;*.ra;*.au;*.flac;|";
constexpr const char* kVideoFormatFilter =
    "Video Files(*.rmvb,*.mpeg,etc)|*.rm;*.rmvb;*.flv;*.f4v;*.avi;*.3gp;*.mp4;*.wmv;*.mpeg;"
    "*.mpga;*.asf;*.dat;*.mov;*.dv;*.mkv;*.mpg;*.trp;*.ts;*.vob;*.xv;*.m4v;*.dpg;|";

// "B" picture, "C" audio, "D" video, "A" anything else. A converted document
// ("plan.doc.html") is judged by the name it had before ("plan.doc").
std::string ResourceFormat(const std::string& path) {
    std::string name = GetFileNameFromPath(path);
    if (GetFileExtension(name) == "html") name = GetFileTitleFromName(name);
    // The first matching list decides, so an extension entered in two lists would count for the
    // earlier one. For example, "song.mp3.html" is reduced to "song.mp3", misses the pictures and
    // returns "C".
    if (IsExtensionInFilter(name, kPictureFormatFilter)) return "B";
    if (IsExtensionInFilter(name, kAudioFormatFilter)) return "C";
    if (IsExtensionInFilter(name, kVideoFormatFilter)) return "D";
    return "A";
}

// Needs at least one entry in StudyModels, because front() on an empty vector is undefined;
// RecordResourceEvent checks this before calling. Only the first entry is written out.
Json::Value ResourceObject(const ResourceUseInfo& r) {
    Json::Value inner(Json::objectValue);
    inner["DetailLink"] = r.DetailLink;
    inner["Format"] = r.Format;
    inner["IndEventID"] = r.IndEventID;
    inner["MainEventID"] = r.MainEventID;
    inner["Progress"] = static_cast<double>(r.Progress);
    inner["ResourceID"] = r.ResourceID;
    inner["ResoureType"] = r.ResoureType;
    inner["SchoolID"] = r.SchoolID;
    inner["Source"] = r.Source;
    inner["StartTime"] = r.StartTime;
    Json::Value model(Json::objectValue);
    model["EndTime"] = r.StudyModels.front().EndTime;
    model["Model"] = r.StudyModels.front().Model;
    model["StartTime"] = r.StudyModels.front().StartTime;
    // The key does not exist yet, so indexing creates a null value and append turns it into an
    // array. The message therefore holds a list of one model, not a bare object.
    inner["StudyModels"].append(model);
    inner["SubjectID"] = r.SubjectID;
    inner["SysID"] = r.SysID;
    inner["Term"] = r.Term;
    inner["UseTime"] = static_cast<double>(r.UseTime);
    inner["UserID"] = r.UserID;
    return inner;
}

}  // namespace

// Works in two steps on login_: kind 1 stores the login without sending, kind 2 adds the logout
// time and posts it. Other kinds do nothing. A login whose logout is never recorded is therefore
// not reported.
void CBigData::RecordLoginEvent(int kind, std::string user_id, std::string school_id) {
    if (!Gate()) return;
    const EventTime now = Now();
    if (kind == 1) {
        login_.MainEventID = "I" + now.compact;
        login_.IndEventID = "S28" + now.compact;
        login_.UserID = std::move(user_id);
        login_.LoginTime = now.text;
        login_.Context = "CONTEXT01";
        login_.SchoolID = std::move(school_id);
        login_.Term = term_;
        login_.SysID = EventSysID();
        return;
    }
    if (kind != 2) return;
    // The logout sends the login as it was recorded, whoever is passed now.
    login_.LogoutTime = now.text;
    Json::Value inner(Json::objectValue);
    inner["Context"] = login_.Context;
    inner["IndEventID"] = login_.IndEventID;
    inner["LoginTime"] = login_.LoginTime;
    inner["LogoutTime"] = login_.LogoutTime;
    inner["MainEventID"] = login_.MainEventID;
    inner["SchoolID"] = login_.SchoolID;
    inner["SysID"] = login_.SysID;
    inner["Term"] = login_.Term;
    inner["UserID"] = login_.UserID;
    PostEvent(kBigDataLoginMsg, "S28", inner, options_.event_pause);
}

// Sent at once, unlike login and resource use, which wait for a closing call. BehaviorSubject goes
// out empty and LikeType true on each call, so only the user, school, term, system code and time
// tell one praise from another.
void CBigData::RecordLikeEvent(std::string user_id, std::string school_id) {
    if (!Gate()) return;
    const EventTime now = Now();
    like_.MainEventID = "D1" + now.compact;
    like_.IndEventID = "S11" + now.compact;
    like_.UserID = std::move(user_id);
    like_.BehaviorSubject.clear();
    like_.Time = now.text;
    like_.LikeType = true;
    like_.SchoolID = std::move(school_id);
    like_.Term = term_;
    like_.SysID = EventSysID();
    Json::Value inner(Json::objectValue);
    inner["BehaviorSubject"] = like_.BehaviorSubject;
    inner["IndEventID"] = like_.IndEventID;
    inner["LikeType"] = like_.LikeType;
    inner["MainEventID"] = like_.MainEventID;
    inner["SchoolID"] = like_.SchoolID;
    inner["SysID"] = like_.SysID;
    inner["Term"] = like_.Term;
    inner["Time"] = like_.Time;
    inner["UserID"] = like_.UserID;
    PostEvent(kBigDataLikeMsg, "S11", inner, options_.event_pause);
}

// With class_end false this notes that a file was opened and sends nothing; with class_end true it
// reports all the noted openings and ignores the other arguments.
void CBigData::RecordResourceEvent(bool class_end, std::string file_name, std::string file_path,
                                   std::string user_id, std::vector<FileItem> items,
                                   std::string school_id, std::string subject_id) {
    if (!Gate()) return;
    if (!class_end) {
        const FileItem* item = nullptr;
        for (const FileItem& candidate : items) {
            // Name and path must both match, so files of the same name in different folders are
            // kept apart. The pointer stays valid because items is this call's own copy and is not
            // changed afterwards.
            if (candidate.Name == file_name && candidate.Path == file_path) {
                item = &candidate;
                break;
            }
        }
        // A file that is not in the list is dropped without a log line, and neither teach_ nor
        // resources_ changes.
        if (item == nullptr) return;
        const EventTime now = Now();
        ResourceUseInfo use;
        use.MainEventID = "A1" + now.compact;
        use.IndEventID = "S02" + now.compact;
        use.UserID = std::move(user_id);
        use.ResourceID = CreateRandomID();
        use.Source = "RS99";
        use.Format = ResourceFormat(item->Path);
        use.ResoureType = "RT11";
        use.DetailLink = item->Path;
        use.StartTime = now.text;
        // Exactly one model is added for each opening, with its end left blank until class end.
        // ResourceObject relies on this entry being there.
        use.StudyModels.push_back({"SM12", now.text, ""});
        use.SchoolID = std::move(school_id);
        use.Term = term_;
        use.SysID = EventSysID();
        use.SubjectID = std::move(subject_id);
        {
            // teach_event() copies teach_ under the same mutex, so the copy cannot overlap this
            // append. The lock ends before resources_ is touched, which it does not cover.
            std::lock_guard lock(teach_mutex_);
            teach_.Materials.push_back({item->ID, item->Name, "RS99"});
        }
        resources_.push_back(std::move(use));
        return;
    }
    // Class end: every opening recorded since the last class end, each with
    // its own end time. Once reported they are forgotten, so the next class
    // end does not send them again.
    for (ResourceUseInfo& use : resources_) {
        // Read anew for each resource, so a pause after one post moves the end time of the next.
        // IDs and start stay those of the opening.
        const EventTime now = Now();
        if (use.StudyModels.empty()) break;
        use.StudyModels.front().EndTime = now.text;
        // In minutes, with fractions: opened at 10:00:00 and closed at 10:12:30 gives 12.5.
        use.UseTime = GetUseMinutes(use.StartTime, now.text);
        // A resource whose post fails is only logged, since the list is cleared below either way.
        // A positive resource_pause blocks the caller once per resource, so the call takes longer
        // the more files were opened.
        PostEvent(kBigDataResourceMsg, "S02", ResourceObject(use), options_.resource_pause);
    }
    resources_.clear();
}

}  // namespace lectern
