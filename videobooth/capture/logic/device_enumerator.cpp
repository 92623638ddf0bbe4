#include "dorided/device_enumerator.h"

#include <algorithm>

#include "platform/media/capture_devices.h"

namespace crest::booth {

void CDeviceEnumerator::ListVideoDevices(std::vector<std::string>& names) {
    media::DeviceList list = media::ListCaptureDevices();
    switch (list.status) {
        case media::DeviceListStatus::kNoEnumerator:
            error_ = kFailedCreateDevEnum;
            return;
        case media::DeviceListStatus::kNoDevices:
            error_ = kFailedCreateClassEnumerator;
            return;
        case media::DeviceListStatus::kOk:
            break;
    }
    for (std::string& name : list.names) names.push_back(std::move(name));
}

void CDeviceEnumerator::ListVideoSizes(const std::string& name, std::vector<std::string>& sizes) {
    if (name.empty()) return;
    const media::DeviceList list = media::ListCaptureDevices();
    if (list.status == media::DeviceListStatus::kNoEnumerator) {
        error_ = kFailedCreateDevEnum;
        return;
    }
    for (std::string& size : media::ListCaptureSizes(name))
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(std::move(size));
}

}  // namespace crest::booth
