#include "platform/thread/named_thread.h"

#include <pthread.h>

namespace crest::thread {

void NameThisThread(std::string_view name) {
    if (name.empty()) return;  // an empty name would blank the one it inherited
    const std::string cut(name.substr(0, kMaxNameLength));
    pthread_setname_np(pthread_self(), cut.c_str());
}

std::string ThisThreadName() {
    char name[kMaxNameLength + 1] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return {};
    return name;
}

}  // namespace crest::thread
