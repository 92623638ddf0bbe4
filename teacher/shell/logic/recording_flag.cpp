#include "shell/recording_flag.h"

#include "platform/text/codepage.h"
#include "shell/registry_config.h"

namespace lectern {

bool IsRecordingFlagSet() {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kRecordKey, kRecordingValue) ==
           "1";
}

bool SetRecordingFlag(bool recording) {
    return WriteRegString(kRecordKey, kRecordingValue, recording ? "1" : "0");
}

std::string RecordStopText(std::string_view mac) {
    return std::string(mac) + "|RecordServer|stop|";
}

std::string EncodeRecordCommand(std::string_view text) {
    const std::size_t size = 2 * crest::text::Utf16Length(text) + 1;
    std::string bytes = crest::text::Utf8ToAnsi(text);
    // The text keeps its terminating zero within the buffer.
    if (bytes.size() > size - 1) bytes.resize(size - 1);
    bytes.resize(size, '\0');
    return bytes;
}

}  // namespace lectern
