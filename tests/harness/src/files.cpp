/*
 * Reads and writes whole files as raw bytes; a file that cannot be opened reads as empty.
 */
#include "harness/files.h"

#include <fstream>
#include <sstream>

namespace crest::harness {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check brings out write errors, such as a full disk, that buffering would
    // hide until the destructor.
    return static_cast<bool>(out.flush());
}

std::string ReadFileTail(const std::string& path, std::size_t max_bytes) {
    std::string all = ReadFile(path);
    if (all.size() <= max_bytes) return all;
    // The dots come on top of the limit: "abcdef" with max_bytes 4 gives "...cdef".
    return "..." + all.substr(all.size() - max_bytes);
}

}  // namespace crest::harness
