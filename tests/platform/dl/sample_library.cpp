// A library for the loader's tests: two exports by name, one also by ordinal.
#include "platform/dl/ordinal_table.h"

extern "C" __attribute__((visibility("default"))) int SampleAdd(int a, int b) { return a + b; }
extern "C" __attribute__((visibility("default"))) const char* SampleName() { return "sample"; }

CREST_ORDINAL_TABLE(CREST_ORDINAL(3, SampleAdd), CREST_ORDINAL(5, SampleName));
