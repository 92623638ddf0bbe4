#include "webservices/big_data_worker.h"

#include <future>

#include "big_data_log.h"
#include "platform/registry/registry.h"
#include "platform/thread/named_thread.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "shell/registry_config.h"
#include "webservices/big_data_messages.h"
#include "webservices/big_data_server.h"
#include "webservices/curl_request.h"

namespace lectern {

void PostBigDataEvent(const std::string& url, const std::string& text) {
    BIGDATA_LOG(INFO, "大数据上传：" + text);
    std::string answer;
    if (BigDataPostMsg(url, text, answer)) {
        BIGDATA_LOG(INFO, "大数据上传Post成功！");
    } else {
        BIGDATA_LOG(ERROR, "大数据上传失败：Post错误！");
    }
}

namespace {

// A learning result when the event service was not found at start: the
// learning-results service ("843") of the platform in the registry, looked
// up anew for every result.
void PostResultWithoutService(const std::string& text) {
    const std::string ip =
        ReadRegString(crest::registry::Root::kLocalMachine, 0, kWebServiceKey, "WebServiceIP");
    const std::string port =
        ReadRegString(crest::registry::Root::kLocalMachine, 0, kWebServiceKey, "WebServicePort");
    std::string url;
    std::string host;
    std::string server_port;
    if (GetBigDataServerUrl(ip, port, "843", url, host, server_port)) {
        BIGDATA_LOG(INFO, "获取大数据服务器地址（认知）：成功！" + url);
        PostBigDataEvent(url, text);
    } else {
        BIGDATA_LOG(INFO, "获取大数据服务器地址（认知）：失败！");
    }
}

}  // namespace

std::unique_ptr<BigDataWorker> BigDataWorker::Start(std::string post_url) {
    std::unique_ptr<BigDataWorker> worker(new BigDataWorker);
    std::promise<void> queue_ready;
    std::future<void> ready = queue_ready.get_future();
    try {
        BigDataWorker* self = worker.get();
        worker->thread_ = crest::thread::StartNamed(
            "big-data",
            [self, url = std::move(post_url), queue_ready = std::move(queue_ready)]() mutable {
                self->thread_id_ = crest::win::CurrentThreadId();
                queue_ready.set_value();
                self->BigDataThreadProc(std::move(url));
            });
    } catch (const std::exception& e) {
        BIGDATA_LOG(ERROR, std::string("大数据:start thread failed！") + e.what());
        return nullptr;
    }
    ready.wait();
    return worker;
}

BigDataWorker::~BigDataWorker() {
    if (!thread_.joinable()) return;
    stop_ = true;
    crest::win::PostThreadMessage(thread_id_, crest::win::kWmNull);
    thread_.join();
}

void BigDataWorker::BigDataThreadProc(std::string post_url) {
    while (!stop_) {
        crest::win::Message message;
        // A quit message does not end the worker: it serves until the process
        // ends (or its owner stops it).
        if (!crest::win::GetMessage(message)) continue;
        if (message.hwnd != 0 || message.id < kFirstBigDataMsg || message.id > kLastBigDataMsg) {
            continue;  // not an event; its payload is freed with the message
        }
        const BigDataEvent* event = message.Data<BigDataEvent>();
        if (event == nullptr) continue;
        if (message.id != kSubmitResultEventMsg || !post_url.empty()) {
            PostBigDataEvent(post_url, event->text);
        } else {
            PostResultWithoutService(event->text);
        }
        // The payload is freed with the message, whatever the outcome.
    }
}

}  // namespace lectern
