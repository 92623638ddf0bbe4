#pragma once
// The class-recording flag and the recording server's command bytes.
//
// The flag is the value "Recording" of the product key's Record subkey: "1"
// while a class recording runs. It survives a crash of the program, so the
// next start knows the recording server may still be recording.
//
// A command to the recording server is one text sent as the bytes of its
// ANSI form, then zero bytes up to 2 x L + 1 bytes in all, L being the
// text's length in UTF-16 units: "ab" goes out as 'a' 'b' 0 0 0.

#include <string>
#include <string_view>

namespace lectern {

inline constexpr const char* kRecordingValue = "Recording";

// True when the flag is "1".
bool IsRecordingFlagSet();
// Writes "1" or "0"; false when the store refused.
bool SetRecordingFlag(bool recording);

// The stop text for this PC's MAC address: mac + "|RecordServer|stop|".
std::string RecordStopText(std::string_view mac);
// The bytes of a command text (UTF-8 in), as described above.
std::string EncodeRecordCommand(std::string_view text);

}  // namespace lectern
