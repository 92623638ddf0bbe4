/*
 * Asks the kernel's V4L2 interface which nodes capture video and what frame sizes they offer.
 * ListV4l2CaptureNodes filters and orders the folder's entries, then opens each to query it;
 * V4l2FrameSizes opens one such path again and walks its formats and their sizes. Descriptors are
 * held by Node only for the length of a query.
 */
#include "v4l2_devices.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace crest::media::detail {
namespace {

// A signal can interrupt the call before it has done its work, so EINTR repeats it; other errors
// go to the caller in errno.
int Ioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = ::ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

class Node {
  public:
    explicit Node(const std::string& path) {
        // Read-only is the second try, for nodes this user may not write; the queries here work
        // with either. O_NONBLOCK keeps the open from waiting, and O_CLOEXEC keeps the descriptor
        // out of started programs.
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~Node() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// The number N of a "videoN" entry, or -1.
int NodeNumber(const std::string& name) {
    // Digits must follow "video" up to the end: "video10" gives 10, while "video" and "video1a"
    // give -1.
    if (name.rfind("video", 0) != 0 || name.size() == 5) return -1;
    int n = -1;
    const char* first = name.data() + 5;
    const char* last = name.data() + name.size();
    const auto r = std::from_chars(first, last, n);
    return r.ec == std::errc() && r.ptr == last ? n : -1;
}

}  // namespace

bool ListV4l2CaptureNodes(const std::string& dev, std::vector<V4l2Node>* nodes,
                          std::string* error) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dev, ec);
    if (ec) {
        if (error) *error = "cannot list " + dev + ": " + ec.message();
        return false;
    }
    std::vector<std::pair<int, std::string>> found;
    for (const auto& entry : it) {
        const int n = NodeNumber(entry.path().filename().string());
        if (n >= 0) found.emplace_back(n, entry.path().string());
    }
    // A folder lists its entries in no set order. Sorting by number puts video2 before video10,
    // which sorting by path would reverse.
    std::sort(found.begin(), found.end());
    for (const auto& [number, path] : found) {
        Node node(path);
        // A node that cannot be opened or queried is passed over, and the listing still succeeds.
        if (node.fd() < 0) continue;
        v4l2_capability cap{};
        if (Ioctl(node.fd(), VIDIOC_QUERYCAP, &cap) != 0) continue;
        // A node reports its own abilities in device_caps; capabilities are
        // those of the whole device (a camera's metadata node included).
        const std::uint32_t caps =
            (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if ((caps & V4L2_CAP_VIDEO_CAPTURE) == 0) continue;
        const char* card = reinterpret_cast<const char*>(cap.card);
        // The name sits in a fixed array, so its length is bounded by the array's size. Results
        // are appended; what `nodes` held before stays.
        nodes->push_back({path, std::string(card, strnlen(card, sizeof cap.card))});
    }
    return true;
}

std::vector<std::vector<std::string>> V4l2FrameSizes(const std::string& path) {
    std::vector<std::vector<std::string>> formats;
    Node node(path);
    if (node.fd() < 0) return formats;
    for (std::uint32_t f = 0;; ++f) {
        // Zeroed for each query, since V4L2 wants reserved fields to be zero.
        v4l2_fmtdesc format{};
        format.index = f;
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The driver refuses the first index past its last format, which ends the list.
        if (Ioctl(node.fd(), VIDIOC_ENUM_FMT, &format) != 0) break;
        std::vector<std::string> sizes;
        for (std::uint32_t s = 0;; ++s) {
            v4l2_frmsizeenum size{};
            size.index = s;
            size.pixel_format = format.pixelformat;
            if (Ioctl(node.fd(), VIDIOC_ENUM_FRAMESIZES, &size) != 0) break;
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) break;  // a range, not a list
            sizes.push_back(std::to_string(size.discrete.width) + "*" +
                            std::to_string(size.discrete.height));
        }
        // Added even when empty, as for a format that reports a range, so the outer list keeps one
        // entry for each pixel format.
        formats.push_back(std::move(sizes));
    }
    return formats;
}

}  // namespace crest::media::detail
