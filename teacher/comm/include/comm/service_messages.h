#pragma once
// The messaging service's codes and the platform versions that decide how
// the teacher program talks to it. A report goes out as a ZeroMQ request on
// a platform of exactly 5101 and as an MQTT publication from 5201 on; the
// service's notices come in on a ZeroMQ subscription (5101) or on the MQTT
// live-course topic (above 5200).

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace crest::comm {

// Reports the teacher program sends.
inline constexpr const char* kTeacherCode = "MT0000";        // teacher start and stop, uploads
inline constexpr const char* kStudentCode = "VS0000";        // a question, a praise
inline constexpr const char* kTabletConnectCode = "PADS00";  // the tablet's connect data
inline constexpr const char* kExtensionCode = "CE0000";      // a live course's new end
// Notices the service sends.
inline constexpr const char* kAskTeacherStartCode = "MSST00";
inline constexpr const char* kTabletPairingCode = "PADM00";
inline constexpr const char* kUnusedNoticeCode = "TU0000";
inline constexpr const char* kRemoteCommandCode = "VC0000";  // MQTT only

inline constexpr int kZmqServiceVersion = 5101;

inline bool SendsByRequest(int version) { return version == kZmqServiceVersion; }
inline bool SendsByPublication(int version) { return version >= 5201; }
inline bool SubscribesLiveCourse(int version) { return version > 5200; }
// The service asks for and gets the teacher-start text only on these.
inline bool ExchangesTeacherStart(int version) { return version <= 5302 || version == 6300; }

// A compact JSON object of text members in the order given, ending in a
// line feed as the platform's JSON writer ends it. The values' bytes are
// copied as they are (whatever their code page); quotes, backslashes and
// control characters are escaped.
std::string CompactJsonObject(
    std::initializer_list<std::pair<std::string_view, std::string_view>> members);

// A path under the teacher computer's FTP root as clients and the service
// reach it: the root ("C:\CRFTP", or the configured root folder `ftp_root`)
// becomes "CRFTP" and every '\' a '/'. A path outside the root only gets
// its separators turned.
std::string FtpLinkPath(std::string_view path, std::string_view ftp_root);

}  // namespace crest::comm
