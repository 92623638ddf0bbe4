#include "callprogram/leftover_recording.h"

#include <glog/logging.h>

#include <thread>

#include "shell/my_socket.h"
#include "shell/recording_flag.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "webservices/basic_server.h"

namespace lectern {

void StopLeftoverRecording() {
    const auto read = [](const char* name) {
        return ReadRegString(crest::registry::Root::kLocalMachine, 0, kWebServiceKey, name);
    };
    StopLeftoverRecording(read("WebServiceIP"), read("WebServicePort"), g_strLocalMac,
                          LoadShellSettings());
}

void StopLeftoverRecording(const std::string& platform_ip, const std::string& platform_port,
                           const std::string& local_mac, const ShellSettings& settings) {
    if (!IsRecordingFlagSet()) return;
    RoomInfo room;
    std::string service_address;
    WS_DVMX_Room_Detail_Electric_GetByMac(platform_ip, platform_port, room, service_address);
    if (room.recordServerIp.empty()) return;

    MySocket socket;
    if (!socket.Create() || !socket.Connect(room.recordServerIp.front(), settings.record_port,
                                            settings.record_connect_timeout)) {
        return;
    }
    const std::string text = RecordStopText(local_mac);
    const std::string bytes = EncodeRecordCommand(text);
    for (int send = 1; send <= kLeftoverStopSends; ++send) {
        if (socket.Send(bytes, settings.record_connect_timeout)) {
            LOG(INFO) << "RECORD SEND STOP MESSAGE SUCCESS:" << text;
            SetRecordingFlag(false);
            break;
        }
        LOG(ERROR) << "RECORD SEND STOP MESSAGE FAILED:" << text << " (" << socket.last_error()
                   << ")";
        if (send < kLeftoverStopSends) std::this_thread::sleep_for(settings.record_send_pause);
    }
    socket.Close();
}

}  // namespace lectern
