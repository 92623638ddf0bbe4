#include "browser/browser_runtime.h"

#include <glog/logging.h>

#include "browser/dui_msg_handler.h"
#include "platform/browser/browser_client.h"
#include "platform/browser/runtime.h"

namespace lectern {

void InitCef(const std::string& cache_folder) {
    LOG(INFO) << "Cef Initialize Begin!";
    crest::browser::RuntimeSettings settings;
    settings.cacheFolder = cache_folder;
    settings.engineLogging = false;
    if (!crest::browser::InitRuntime(settings))
        LOG(WARNING) << "Browser runtime settings not taken";
    crest::browser::SetDefaultClient(std::make_shared<CDuiMsgHandler>());
    LOG(INFO) << "Cef Initialize Success!";
}

void ShutdownCef() {
    LOG(INFO) << "Cef Shutdown Begin!";
    crest::browser::ShutdownRuntime();
    crest::browser::SetDefaultClient(nullptr);
    LOG(INFO) << "Cef Shutdown Success!";
}

}  // namespace lectern
