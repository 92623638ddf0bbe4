/*
 * Picks the start camera by calling the two callbacks in turn and returning at the first
 * successful open. The stored camera is opened with its stored size, the others with the first
 * size they list.
 */
#include "dorided/start_camera.h"

#include <algorithm>

namespace crest::booth {

CameraChoice ChooseStartCamera(const std::vector<std::string>& cameras,
                               const std::string& storedDevice, const std::string& storedRatio,
                               const CameraAccess& access) {
    CameraChoice choice;
    if (cameras.empty()) return choice;
    // No position equals -1, so without a stored camera in the list the loop below skips nothing.
    int tried = -1;
    if (!storedDevice.empty()) {
        const auto it = std::find(cameras.begin(), cameras.end(), storedDevice);
        if (it != cameras.end()) {
            tried = static_cast<int>(it - cameras.begin());
            if (access.open(tried, storedDevice, storedRatio)) {
                choice = {true, tried, storedDevice, storedRatio, access.listSizes(storedDevice)};
                return choice;
            }
        }
    }
    for (int i = 0; i < static_cast<int>(cameras.size()); ++i) {
        if (i == tried) continue;
        // Listed before the open, because the first size is what the camera is opened with; it may
        // be empty.
        std::vector<std::string> sizes = access.listSizes(cameras[i]);
        const std::string ratio = sizes.empty() ? std::string() : sizes.front();
        if (access.open(i, cameras[i], ratio))
            return {true, i, cameras[i], ratio, std::move(sizes)};
    }
    // None opened: the first camera and its first size are remembered.
    choice.device = cameras.front();
    choice.sizes = access.listSizes(choice.device);
    choice.ratio = choice.sizes.empty() ? std::string() : choice.sizes.front();
    return choice;
}

}  // namespace crest::booth
