// A library of Tapconf's file name that lacks its Set export.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int Reset(std::uintptr_t) { return 1; }
