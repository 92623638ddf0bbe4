/*
 * Appends report text to one file, turning line feeds into CR LF and creating the folder on
 * demand. A failure to open the file is silent, so callers cannot tell that a report was lost.
 */
#include "siteprobe/results_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/iis/settings.h"

namespace siteprobe {

ResultsFile ResultsFile::Default() {
    return ResultsFile(crest::iis::LoadSystemFolders().system + "/检测结果.txt");
}

void ResultsFile::Append(std::string_view text) const {
    if (text.empty()) return;
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        // Callers pass bare line feeds; a CR LF already in the text would come out as CR CR LF.
        if (c == '\n') out += '\r';
        out += c;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // Binary mode keeps the line ends made above unchanged.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "ab"),
                                                         &std::fclose);
    if (!file) return;
    std::fwrite(out.data(), 1, out.size(), file.get());
}

}  // namespace siteprobe
