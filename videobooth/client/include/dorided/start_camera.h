#pragma once
// The choice of the camera at start: the stored camera when it is there
// and opens, else the others in list order until one opens. Cameras of one
// name are told apart by their position, so when the first of two twins
// fails the second is still tried.

#include <functional>
#include <string>
#include <vector>

namespace crest::booth {

struct CameraChoice {
    bool opened = false;
    int index = -1;                  // the open camera's position in the list; -1 for none
    std::string device;              // its name, or the first camera's when none opened
    std::string ratio;               // its size, or the first camera's first size
    std::vector<std::string> sizes;  // the sizes of `device`
};

struct CameraAccess {
    // The sizes of the camera of that name.
    std::function<std::vector<std::string>(const std::string& name)> listSizes;
    // Opens the camera at `index` of the list with that name and size.
    std::function<bool(int index, const std::string& name, const std::string& size)> open;
};

// `stored` is param.ini's camera and size. An empty list gives an empty,
// unopened choice.
CameraChoice ChooseStartCamera(const std::vector<std::string>& cameras,
                               const std::string& storedDevice, const std::string& storedRatio,
                               const CameraAccess& access);

}  // namespace crest::booth
