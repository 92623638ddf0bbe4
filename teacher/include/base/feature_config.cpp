/*
 * Reads the feature list line by line, cleans, logs and collects each line, and replaces the
 * caller's list only after the whole file is read.
 */
#include "base/feature_config.h"

#include <glog/logging.h>

#include <fstream>

#include "base/file_paths.h"
#include "base/text_helpers.h"

namespace lectern {

bool ReadFeatureConfigFile(const std::string& path, std::vector<std::string>* lines) {
    std::vector<std::string> collected;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The '\r' is already gone here, so a first line of only the mark and "\r\n" becomes one
        // empty entry.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        first = false;
        LOG(INFO) << "功能配置文件：" << line;
        collected.push_back(Utf8ToCString(line));
    }
    *lines = std::move(collected);
    return true;
}

bool ReadFeatureConfig(std::vector<std::string>* lines) {
    return ReadFeatureConfigFile(GetExeDir() + kFeatureConfigFileName, lines);
}

}  // namespace lectern
