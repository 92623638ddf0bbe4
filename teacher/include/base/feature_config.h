#pragma once
// The feature configuration file "功能配置文件.txt" in the program folder:
// UTF-8 text, one feature button per line.

#include <string>
#include <vector>

namespace lectern {

inline constexpr const char* kFeatureConfigFileName = "功能配置文件.txt";

// Replaces *lines with the file's lines (empty lines kept, line ends and a
// leading byte-order mark dropped), logging each as "功能配置文件：" + line.
// A missing file gives no lines. Always true.
bool ReadFeatureConfig(std::vector<std::string>* lines);
// The same from another file (for tests and other folders).
bool ReadFeatureConfigFile(const std::string& path, std::vector<std::string>* lines);

}  // namespace lectern
