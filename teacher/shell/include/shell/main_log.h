#pragma once
// The main log of the teacher program, through glog: program name "general",
// every line flushed at once, files of 20 MB, all severities in one file, and
// every line passed through the secret masking before it is written.

#include <cstdint>
#include <string>

namespace lectern {

class GLog {
  public:
    static GLog& GetInstance();
    virtual ~GLog();

    GLog(const GLog&) = delete;
    GLog& operator=(const GLog&) = delete;

    // Sets glog up to write into `folder` (created when missing). False when
    // the folder neither exists nor can be made; glog then writes to its
    // default folder, masked all the same. Only the first call sets glog up.
    bool Init(const std::string& folder);

    // Writes "glog Shutdown", flushes every file and shuts glog down; nothing
    // is logged through glog afterwards.
    void Shutdown();

    bool initialized() const { return initialized_; }

  private:
    GLog() = default;

    std::int32_t min_level_ = 0;
    bool initialized_ = false;
    bool shut_down_ = false;
};

}  // namespace lectern
