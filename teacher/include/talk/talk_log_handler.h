#pragma once
// The chat library's log lines into the program log. The library logs the
// XML it sends, which carries the login (SASL data, for PLAIN the password in
// Base64) and the registration's password field: those are masked, and so
// is the password itself wherever it appears, so no form of it reaches a log.

#include <gloox/loghandler.h>

#include <string>

namespace lectern::talk {

// `line` with the contents of <auth>, <response> and <password> elements and
// every occurrence of `password` (as is and in Base64 forms of a PLAIN
// login) replaced by "***".
std::string MaskSecrets(const std::string& line, const std::string& password);

class TalkClient;

class TalkLogHandler final : public gloox::LogHandler {
  public:
    explicit TalkLogHandler(TalkClient* owner) : owner_(owner) {}
    void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message) override;

  private:
    TalkClient* owner_;
};

}  // namespace lectern::talk
