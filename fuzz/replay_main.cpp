// Stand-in main for fuzz targets in builds without libFuzzer: feeds every file
// of the corpus folders given on the command line to the target, then a
// bounded, deterministic run of mutations of them, so ctest exercises the
// parser on each build.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Reads the whole corpus into memory, runs each input unchanged through the target linked in here,
// then runs edited copies. The target's return value is ignored: a failed check aborts the
// process, so the closing count is printed only when no run did.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        std::error_code ec;
        // With the error code, a path that doesn't exist gives false here and below and is
        // skipped, not thrown on.
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(p, ec)) {
                if (!entry.is_regular_file()) continue;
                std::ifstream in(entry.path(), std::ios::binary);
                inputs.emplace_back(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
            }
        } else if (std::filesystem::is_regular_file(p, ec)) {
            std::ifstream in(p, std::ios::binary);
            inputs.emplace_back(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
        }
    }
    // The empty input also keeps the list non-empty, so the modulo that picks an input never
    // divides by zero.
    inputs.emplace_back();
    // The fixed seed repeats the same draws, but which file an index picks follows the folder
    // iteration order, which is unspecified.
    std::mt19937 rng(12345);
    std::size_t runs = 0;
    for (const auto& input : inputs) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ++runs;
    }
    const std::size_t kMutations = 20000;
    for (std::size_t m = 0; m < kMutations; ++m) {
        // A copy, so edits never pile up across rounds.
        std::string data = inputs[rng() % inputs.size()];
        std::size_t edits = 1 + rng() % 8;
        for (std::size_t e = 0; e < edits; ++e) {
            switch (rng() % 4) {
                case 0:
                    if (!data.empty()) data[rng() % data.size()] = static_cast<char>(rng());
                    break;
                case 1:
                    // Works on empty data too, unlike the other edits.
                    data.insert(
                        data.begin() + static_cast<long>(data.empty() ? 0 : rng() % data.size()),
                        static_cast<char>(rng()));
                    break;
                case 2:
                    // erase stops at the end: 10 bytes, position 8, count 16 removes 2.
                    if (!data.empty()) data.erase(rng() % data.size(), 1 + rng() % 16);
                    break;
                default:
                    // Always shortens; one byte becomes none.
                    if (!data.empty()) data.resize(rng() % data.size());
                    break;
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        ++runs;
    }
    // Three files give 3 + 1 + 20000 = 20004.
    std::cout << "replayed " << runs << " inputs\n";
    return 0;
}
