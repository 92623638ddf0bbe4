#include "shell/main_log.h"

#include <glog/logging.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "common/log/mask.h"
#include "shell/log_directories.h"

namespace lectern {
namespace {

std::mutex g_glog_mutex;  // guards the set-up and shut-down of glog

// Sits in front of glog's file writer and masks each line on its way.
class MaskingLogger : public google::base::Logger {
  public:
    explicit MaskingLogger(google::base::Logger* file) : file_(file) {}
    void Write(bool force_flush, time_t timestamp, const char* message,
               size_t message_len) override {
        const std::string masked = crest::log::MaskSecrets(std::string_view(message, message_len));
        file_->Write(force_flush, timestamp, masked.data(), masked.size());
    }
    void Flush() override { file_->Flush(); }
    google::uint32 LogSize() override { return file_->LogSize(); }

  private:
    google::base::Logger* file_;  // glog's own file object, owned by glog
};

// Copies INFO and higher to standard error, masked (glog's own copy would not be).
class MaskedStderrSink : public google::LogSink {
  public:
    void send(google::LogSeverity severity, const char* full_filename, const char* base_filename,
              int line, const google::LogMessageTime& time, const char* message,
              size_t message_len) override {
        const std::string text = crest::log::MaskSecrets(
            ToString(severity, base_filename, line, time, message, message_len));
        std::fprintf(stderr, "%s\n", text.c_str());
        (void)full_filename;
    }
};

MaskedStderrSink& StderrSink() {
    static MaskedStderrSink sink;
    return sink;
}

}  // namespace

GLog& GLog::GetInstance() {
    static GLog instance;
    return instance;
}

GLog::~GLog() = default;

bool GLog::Init(const std::string& folder) {
    std::lock_guard lock(g_glog_mutex);
    if (initialized_) return true;
    const bool usable = DirectoryExists(folder) || CreateDirectories(folder);
    if (usable) FLAGS_log_dir = folder;
    FLAGS_minloglevel = min_level_;
    FLAGS_logbufsecs = 0;
    FLAGS_max_log_size = 20;
    FLAGS_logtostderr = false;
    FLAGS_alsologtostderr = false;
    // Standard error gets INFO and higher through the masking sink only.
    FLAGS_stderrthreshold = google::NUM_SEVERITIES;
    google::SetLogDestination(google::GLOG_WARNING, "");
    google::SetLogDestination(google::GLOG_ERROR, "");
    google::SetLogDestination(google::GLOG_FATAL, "");
    google::InitGoogleLogging("general");
    google::base::SetLogger(google::GLOG_INFO,
                            new MaskingLogger(google::base::GetLogger(google::GLOG_INFO)));
    google::AddLogSink(&StderrSink());
    initialized_ = true;
    if (!usable) return false;
    LOG(INFO) << "glog initialized successfully.";
    return true;
}

void GLog::Shutdown() {
    std::lock_guard lock(g_glog_mutex);
    if (!initialized_ || shut_down_) return;
    LOG(INFO) << "glog Shutdown";
    google::FlushLogFiles(min_level_);
    google::RemoveLogSink(&StderrSink());
    google::ShutdownGoogleLogging();
    shut_down_ = true;
}

}  // namespace lectern
