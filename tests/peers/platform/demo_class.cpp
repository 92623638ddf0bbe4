/*
 * Builds the same pupils on each call from one process-wide size.
 */
#include "demo_class.h"

#include <cstdio>

namespace crest::peer {
namespace {

int g_class_size = 3;

}  // namespace

void SetDemoClassSize(int size) { g_class_size = size; }

std::vector<DemoPupil> DemoPupils() {
    static const char* const kNamed[] = {"李明", "王芳", "赵磊"};
    std::vector<DemoPupil> pupils;
    for (int i = 0; i < g_class_size; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "ST%03d", i + 1);
        char name[32];
        std::snprintf(name, sizeof name, "学生%02d", i + 1);
        // Index 3 gives "ST004", "学生04" and "女"; the first three take fixed names. A size of zero
        // or less gives no pupils.
        pupils.push_back({id, i < 3 ? kNamed[i] : name, i % 2 == 1 ? "女" : "男"});
    }
    return pupils;
}

}  // namespace crest::peer
