/*
 * Calls the publish function until it succeeds or the configured tries run out, and turns the
 * outcome into an exit code.
 */
#include "pub/pub_run.h"

namespace pub {

int RunPub(const std::vector<std::string>& args, const brokerlink::Settings& settings,
           const PublishFn& publish, const SleepFn& sleep) {
    if (args.size() < 3) return -1;
    for (int call = 1;; ++call) {
        bool published = publish(args[0].c_str(), args[1].c_str(), args[2].c_str());
        // The last try reports its real outcome.
        if (call >= settings.pub_tries) return published ? 1 : -1;
        // This pause precedes the check of the outcome: with the defaults, an early success
        // returns after 200 + 50 ms.
        sleep(settings.pub_retry_pause);
        if (published) {
            sleep(settings.pub_success_pause);
            return 1;
        }
    }
}

}  // namespace pub
