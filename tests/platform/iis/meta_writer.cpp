// A second process on the same store: "meta_writer PATH CLASS PROPERTY TEXT"
// makes the object when missing and stores one text property;
// "meta_writer --children PATH CLASS COUNT TAG" makes COUNT children.

#include <cstdlib>
#include <string>

#include "platform/iis/metabase.h"

int main(int argc, char** argv) {
    namespace iis = crest::iis;
    if (argc == 6 && std::string(argv[1]) == "--children") {
        const auto parent = iis::MetaObject::Open(argv[2]);
        if (!parent) return 2;
        for (int i = 0; i < std::atoi(argv[4]); ++i) {
            auto child = parent->Create(argv[3], std::string(argv[5]) + std::to_string(i));
            if (!child) return 3;
            child->Put("Path", iis::PropertyValue(std::string(argv[5])));
            if (child->SetInfo() != iis::MetaStatus::kOk) return 4;
        }
        return 0;
    }
    if (argc != 5) return 1;
    if (iis::EnsureMetaObject(argv[1], argv[2]) != iis::MetaStatus::kOk) return 2;
    auto object = iis::MetaObject::Open(argv[1]);
    if (!object) return 3;
    object->Put(argv[3], iis::PropertyValue(std::string(argv[4])));
    return object->SetInfo() == iis::MetaStatus::kOk ? 0 : 4;
}
