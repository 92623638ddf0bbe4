#include "webservices/big_data.h"

#include <json/value.h>

#include <thread>

#include "big_data_log.h"
#include "platform/win/messaging.h"
#include "webservices/basic_server.h"
#include "webservices/big_data_json.h"
#include "webservices/big_data_server.h"
#include "webservices/big_data_worker.h"

namespace lectern {

CBigData::CBigData() : CBigData(BigDataOptions{}) {}

CBigData::CBigData(BigDataOptions options) : options_(std::move(options)) {}

CBigData::~CBigData() = default;

void CBigData::Start(const std::string& platform_ip, const std::string& platform_port) {
    GetTermInfo(platform_ip, platform_port, term_);
    if (term_.empty()) enabled_ = false;

    if (GetBigDataServerUrl(platform_ip, platform_port, "890", post_url_, server_host_,
                            server_port_)) {
        BIGDATA_LOG(INFO, "获取大数据服务器地址：成功！" + post_url_);
        server_found_ = true;
    } else {
        BIGDATA_LOG(ERROR, "获取大数据服务器地址：失败！");
        server_found_ = false;
    }

    if (worker_) return;  // one worker for the reporter's life
    // The worker keeps its own copy of the post URL; it returns once its
    // queue takes posts, so the first event cannot miss it.
    worker_ = BigDataWorker::Start(post_url_);
}

void CBigData::SetLocalIp(std::string ip) { local_ip_ = std::move(ip); }

crest::win::ThreadId CBigData::worker_thread() const { return worker_ ? worker_->thread_id() : 0; }

TeachEventInfo CBigData::teach_event() const {
    std::lock_guard lock(teach_mutex_);
    return teach_;
}

EventTime CBigData::Now() const { return GetEventTime(options_.clock); }

bool CBigData::PostText(crest::win::MessageId id, std::string text) {
    crest::win::PostResult result = crest::win::PostThreadMessage(
        worker_thread(), id, 0, 0, crest::win::MakePayload<BigDataEvent>(std::move(text)));
    return result.ok;  // on failure the text comes back in result and is freed with it
}

bool CBigData::PostEvent(crest::win::MessageId id, const std::string& event_type,
                         const Json::Value& inner, std::chrono::milliseconds pause) {
    const bool posted = PostText(id, WrapEvent(event_type, inner));
    if (!posted) BIGDATA_LOG(ERROR, "post message failed");
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    return posted;
}

}  // namespace lectern
