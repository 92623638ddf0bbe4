// Public's base-platform lookup and teaching-plan calls.
#include <json/value.h>
#include <tinyxml2.h>

#include <cstdlib>

#include "common/http/url_codec.h"
#include "deskpanel/codecs.h"
#include "deskpanel/module_http_service.h"
#include "deskpanel/module_state.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "json_reply.h"
#include "teachplan_urls.h"

namespace deskpanel {
namespace {

// The reply of a teaching-plan call once it passed its rule, asked a second
// time when the first answer failed; false when both failed (logged with
// `failure`).
bool TeachPlanReply(const RoutineLog& log, const std::string& url, const std::string& token,
                    const char* failure, Json::Value* reply) {
    // Two attempts follow each other without a pause. An answer that arrives but cannot be parsed
    // uses up an attempt just like a failed call, and `text` is new each time so nothing of the
    // first answer remains.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string text;
        if (Public::GetHttpServerInfoEx_(text, {url}, token) == 1 && ParseJson(text, reply))
            return true;
    }
    log.Text(failure);
    return false;
}

// Accepts true or any number other than 0. Text is not interpreted, so even the string "true"
// gives false, as does a null value.
bool IsTrue(const Json::Value& value) {
    if (value.isBool()) return value.asBool();
    if (value.isNumeric()) return value.asDouble() != 0;
    return false;
}

}  // namespace

// Keeps the part of `download_url` between "params=" and the last bar and puts `root` in front.
// With the root R/, the text get?params=a/b.doc|5 becomes R/a/b.doc.
std::string TeachPlanDownloadUrl(const std::string& root, const std::string& download_url) {
    std::string path = download_url;
    const std::size_t bar = path.rfind('|');
    // Cuts at the last bar, so earlier bars remain part of the path; a text without a bar is kept
    // whole.
    if (bar != std::string::npos) path.resize(bar);
    const std::size_t params = path.find("params=");
    // The 7 is the length of "params=". Without that marker the path is empty and the caller gets
    // `root` alone.
    path = params == std::string::npos ? std::string() : path.substr(params + 7);
    return root + path;
}

// Finds its answer by position, not by element name: the fourth child of the reply's top element.
// On any failure it returns false and leaves both outputs unchanged.
bool Public::GetSubSystemServerInfo(std::string host, std::string port, std::string sysID,
                                    std::string subjectID, std::string& first,
                                    std::string& second) {
    const std::string url =
        "http://" + host + ":" + port +
        "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo?sysID=" + QueryValue(sysID) +
        "&subjectID=" + QueryValue(subjectID);
    ModuleHttpService service;
    std::string reply;
    if (service.GetResponse(url, reply) != crest::http::kHttpOk) return false;
    tinyxml2::XMLDocument doc;
    // Parsed with an explicit length from the reply's own buffer; the document then stays in scope
    // while its elements are read below.
    if (doc.Parse(reply.data(), reply.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* top = doc.FirstChildElement();
    if (top == nullptr) return false;
    std::vector<std::string> texts;
    for (const auto* child = top->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* text = child->GetText();
        // GetText gives null for an element without text. Such an element still takes a place in
        // the list, since skipping it would shift the ones after it and the wrong text would be
        // picked.
        texts.push_back(text ? AnsiToCString(text) : std::string());
    }
    // The fourth text is read next, so a shorter reply has to be turned away here.
    if (texts.size() < 4) return false;
    first = texts[3];
    second = texts[3];
    return true;
}

// Two steps: the first lookup gives the address of a subsystem, and that subsystem is then asked
// for its resource root. Every path returns 1, so the result says nothing about success; `root` is
// assigned only when the second reply has a Data member, and a caller can set it beforehand to
// notice that.
int Public::GetResHttpServerRootUrl(std::string host, std::string port, std::string& root) {
    std::string first;
    std::string second;
    if (!GetSubSystemServerInfo(host, port, "300", "", first, second)) return 1;
    std::string reply;
    // The path is appended directly, so the address found by the lookup is expected to end with a
    // slash.
    if (GetHttpServerInfoEx(reply, {first + "Global/GetBaseInfo?"}) != 1) return 1;
    Json::Value json;
    if (!ParseJson(reply, &json)) return 1;
    const Json::Value& data = MemberOf(json, "Data");
    if (!data.isNull()) root = AnsiToCString(TextOf(data, "ResHttpServerRootUrl"));
    return 1;
}

// Appends the textbooks to `list` without clearing it. A result of 0 means that both attempts
// failed, and `list` is then unchanged; the three calls below keep the same rule.
int Public::GetTextbookList(std::string base, std::string token, std::string teacherID,
                            std::string subjectID, std::string schoolID,
                            std::vector<TextbookInfo>& list) {
    const RoutineLog log("获取教材信息列表函数", "GetTextbookList");
    log.Entry();
    log.Value("基础平台地址:", base);
    log.Secret("token值:");
    log.Value("教师ID:", teacherID);
    log.Value("学科ID:", subjectID);
    log.Value("学校ID:", schoolID);
    const std::string url = base + "TeachingPlan/GetTextbookList?UserID=" + QueryValue(teacherID) +
                            "&subjectId=" + QueryValue(subjectID) +
                            "&SchoolID=" + QueryValue(schoolID);
    Json::Value reply;
    if (!TeachPlanReply(log, url, token, "查询教案库教案资源类型失败！", &reply)) return 0;
    // The books lie one level down, in the List member of Data, whereas GetBookCategoryInfo finds
    // its array directly in Data.
    for (const Json::Value& book : ArrayOf(MemberOf(reply, "Data"), "List")) {
        TextbookInfo info;
        // Texts are stored as TextOf gives them, without the ANSI conversion applied in
        // GetSubSystemServerInfo; adding it here would treat these replies as being in another
        // encoding.
        info.BookId = TextOf(book, "BookId");
        info.BookName = TextOf(book, "BookName");
        info.GradeId = TextOf(book, "GradeId");
        // Goes through IsTrue because the flag may come as a boolean or as a number.
        info.IsCurrentTermBook = IsTrue(MemberOf(book, "IsCurrentTermBook"));
        list.push_back(std::move(info));
    }
    log.Exit();
    return 1;
}

// Builds a tree of two levels, units with their chapters. Each unit is completed before it is
// moved into `list`.
int Public::GetBookCategoryInfo(std::string base, std::string token, std::string teacherID,
                                std::string bookID, std::vector<BookUnitInfo>& list) {
    const RoutineLog log("获取教学目录函数", "GetBookCategoryInfo");
    log.Entry();
    log.Value("基础平台地址:", base);
    log.Secret("token值:");
    log.Value("教师ID:", teacherID);
    const std::string url = base + "TeachingPlan/GetBookInfo?UserID=" + QueryValue(teacherID) +
                            "&bookId=" + QueryValue(bookID);
    Json::Value reply;
    if (!TeachPlanReply(log, url, token, "获取教学目录失败！", &reply)) return 0;
    for (const Json::Value& unit : ArrayOf(reply, "Data")) {
        BookUnitInfo info;
        info.UnionId = TextOf(unit, "UnionId");
        info.UnionName = TextOf(unit, "UnionName");
        for (const Json::Value& chapter : ArrayOf(unit, "chapters")) {
            // Chapters use the same two member names as units, so they must be read from
            // `chapter`; reading them from `unit` would compile and repeat the unit's own values.
            info.chapters.push_back({TextOf(chapter, "UnionId"), TextOf(chapter, "UnionName")});
        }
        list.push_back(std::move(info));
    }
    log.Exit();
    return 1;
}

// One reply mixes folders and teaching plans; both become the same kind of item, and Type is what
// tells them apart.
int Public::SearchFloderOrTeachingPlanList(std::string base, std::string token,
                                           std::string teacherID, std::string bookNodeID,
                                           std::string nodeID,
                                           std::vector<TeachPlanListItem>& list) {
    const RoutineLog log("查询教案列表函数", "SearchFloderOrTeachingPlanList");
    log.Entry();
    log.Value("基础平台地址:", base);
    log.Secret("token值:");
    log.Value("教师ID:", teacherID);
    log.Value("教师所属教材节点ID:", bookNodeID);
    log.Value("节点ID:", nodeID);
    const std::string url =
        base + "TeachingPlan/SearchFloderOrTeachingPlanListNoPage?UserID=" + QueryValue(teacherID) +
        "&BookNodeID=" + QueryValue(bookNodeID) + "&NodeID=" + QueryValue(nodeID) +
        "&Keyword=&ResourceTypeID=&FormatTypeID=";
    Json::Value reply;
    if (!TeachPlanReply(log, url, token, "查询教案列表失败！", &reply)) return 0;
    // Fetched once ahead of the loop, so all items of one reply get the same root.
    const std::string root = ResRootUrl();
    for (const Json::Value& entry : ArrayOf(MemberOf(reply, "Data"), "List")) {
        TeachPlanListItem item;
        item.ID = TextOf(entry, "FloderOrTeachPlanID");
        const Json::Value& type = MemberOf(entry, "FloderOrTeachPlanType");
        // The type may be a number or text, so 2 and "2" both give 2. Text that does not start
        // with a number gives 0, and for any other kind of value Type keeps its default.
        if (type.isInt()) {
            item.Type = type.asInt();
        } else if (type.isString()) {
            item.Type = std::atoi(type.asCString());
        }
        item.Name = TextOf(entry, "FloderOrTeachPlanName");
        item.ResourceTypeName = TextOf(entry, "ResourceTypeName");
        // The address in the reply is not stored as it is: its path is cut out and placed behind
        // the resource root.
        item.DownloadUrl = TeachPlanDownloadUrl(root, TextOf(entry, "DownloadUrl"));
        list.push_back(std::move(item));
    }
    log.Exit();
    return 1;
}

// Lists the files of a single teaching-plan package, chosen by `teachPlanID` together with the two
// node IDs.
int Public::GetTeachPlanPackageInfo(std::string base, std::string token, std::string teacherID,
                                    std::string bookNodeID, std::string nodeID,
                                    std::string teachPlanID,
                                    std::vector<TeachPlanPackageFile>& list) {
    const RoutineLog log("获取教案包文件信息函数", "GetTeachPlanPackageInfo");
    log.Entry();
    log.Value("WS地址:", base);
    log.Secret("token值:");
    log.Value("教师ID:", teacherID);
    log.Value("教师所属教材节点ID:", bookNodeID);
    log.Value("节点ID:", nodeID);
    log.Value("教案包ID:", teachPlanID);
    const std::string url =
        base + "TeachingPlan/SearchCatalogAndFloderFileList?UserID=" + QueryValue(teacherID) +
        "&BookNodeID=" + QueryValue(bookNodeID) + "&NodeID=" + QueryValue(nodeID) +
        "&TeachPlanID=" + QueryValue(teachPlanID) + "&ResourceTypeID=&FormatTypeID=";
    Json::Value reply;
    if (!TeachPlanReply(log, url, token, "获取教案包文件信息失败！", &reply)) return 0;
    // The package information is an array of which only the first element is used. `package`
    // refers to JSON data rather than copying it, so `reply` has to stay unchanged until the loop
    // is done.
    const Json::Value& package =
        ElementOf(ArrayOf(MemberOf(reply, "Data"), "TeachPlanPackageInfo"), 0);
    for (const Json::Value& file : ArrayOf(package, "FileList")) {
        // The braces fill the entry by position, so the order ID, name, address has to match the
        // order of the fields in TeachPlanPackageFile. FileUrl is kept as received, without the
        // rewriting done for the plan list.
        list.push_back({TextOf(file, "FileID"), TextOf(file, "FileName"), TextOf(file, "FileUrl")});
    }
    log.Exit();
    return 1;
}

}  // namespace deskpanel
