/*
 * Reports success without starting anything, and leaves *exit_code untouched.
 */
#include "app/browser_runtime.h"

namespace lectern {

bool InitBrowserRuntime(int argc, char** argv, int* exit_code) {
    (void)argc;
    (void)argv;
    (void)exit_code;
    return true;
}

}  // namespace lectern
