#pragma once
// The machine's V4L2 video capture nodes and the frame sizes they offer.

#include <string>
#include <vector>

namespace crest::media::detail {

struct V4l2Node {
    std::string path;  // "/dev/video0"
    std::string card;  // the driver's card name
};

// The nodes under `dev` that can capture video, in node-number order; false
// with the reason when the folder cannot be listed.
bool ListV4l2CaptureNodes(const std::string& dev, std::vector<V4l2Node>* nodes, std::string* error);

// The discrete frame sizes ("W*H") of each pixel format of a node, in the
// driver's order; nothing when the node cannot be opened.
std::vector<std::vector<std::string>> V4l2FrameSizes(const std::string& path);

}  // namespace crest::media::detail
