// The file unscrambler on a file of any bytes: the input's first line is
// the password, the rest the file. A file that restores gives back, when
// scrambled again with that password, exactly the file it was; one that
// does not restore leaves no file; and any file scrambled restores to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "siteprobe/file_scrambler.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const crest::fuzz::ScratchFolder folder("siteprobe-unscramble-fuzzer");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    const std::string password = line_end == std::string::npos ? "" : input.substr(0, line_end);
    const std::string file = line_end == std::string::npos ? input : input.substr(line_end + 1);
    const std::string restored = folder.File("restored.dat");
    const std::string again = folder.File("again.dat");
    std::error_code ignored;
    fs::remove(restored, ignored);
    const std::string source = folder.Write("source.dat", file);
    if (source.empty()) return 0;

    if (siteprobe::UnscrambleFile(source, restored, password) == 1) {
        Check(siteprobe::ScrambleFile(restored, again, password) == 1);
        Check(Read(again) == file);
    } else {
        Check(!fs::exists(restored, ignored));
    }

    Check(siteprobe::ScrambleFile(source, again, password) == 1);
    Check(siteprobe::UnscrambleFile(again, again, password) == 1);
    Check(Read(again) == file);
    return 0;
}
