#pragma once
// Reads what the recorder program wrote: one argument vector per start, the
// program's base name first.

#include <fstream>
#include <string>
#include <vector>

namespace crest::recorder {

using Vector = std::vector<std::string>;

inline std::vector<Vector> ReadRecorded(const std::string& path) {
    std::vector<Vector> vectors;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        Vector fields(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\t') {
                fields.emplace_back();
            } else if (c == '\\' && i + 1 < line.size()) {
                const char e = line[++i];
                fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
            } else {
                fields.back() += c;
            }
        }
        vectors.push_back(std::move(fields));
    }
    return vectors;
}

// The vectors without the program names.
inline std::vector<Vector> RecordedArguments(const std::string& path) {
    std::vector<Vector> out;
    for (Vector v : ReadRecorded(path)) out.emplace_back(v.begin() + 1, v.end());
    return out;
}

}  // namespace crest::recorder
