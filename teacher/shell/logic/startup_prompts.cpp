#include "shell/startup_prompts.h"

namespace lectern {

std::string AlreadyRunningText(const std::string& working, bool has_argument) {
    constexpr const char* kPlain = "程序正在运行，请关闭后重试！";
    if (working == kBroadcastWorking)
        return has_argument ? "CorvelAulora正在运行，请关闭后重试！" : kPlain;
    if (working == kGroupWorking)
        return has_argument ? kPlain : "CorvelBrightdesk正在运行，请关闭后重试！";
    return kPlain;
}

std::string StoreRenewedText(const std::string& path, const std::string& moved_to) {
    return "设置存储文件无法读取：" + path + "。已将其移至" + moved_to +
           "，并重新建立，设置已恢复为默认值。";
}

}  // namespace lectern
