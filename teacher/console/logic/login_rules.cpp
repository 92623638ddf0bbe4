#include "console/login_rules.h"

#include "common/titles/window_titles.h"
#include "shell/startup_globals.h"

namespace lectern {

const Edition& CurrentEdition() {
    static const Edition kGroupTeaching{"D32", "CorvelBrightdesk登录", "D32001",
                                        crest::titles::kGroupConsole};
    static const Edition kBroadcast{"D00", "CorvelAulora登录", "D00001",
                                    crest::titles::kBroadcastConsole};
    return g_nGroupTeach == 1 ? kGroupTeaching : kBroadcast;
}

std::string ExtraLoginKinds(std::string_view login_kind) {
    if (login_kind.size() != 1) return "";
    switch (login_kind[0]) {
        case '2':
        case '3':
            return "3";
        case '4':
        case '5':
            return "4";
        case '6':
        case '7':
            return "3,4";
        default:
            return "";
    }
}

}  // namespace lectern
