#pragma once
// The demo class: its pupils, the same for every service that lists them.
// Three by default ("--class-size" sets another size).

#include <string>
#include <vector>

namespace crest::peer {

struct DemoPupil {
    std::string id;  // "ST001", "ST002", ...
    std::string name;
    std::string gender;  // "男" or "女"
};

void SetDemoClassSize(int size);
std::vector<DemoPupil> DemoPupils();

}  // namespace crest::peer
