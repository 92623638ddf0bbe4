// A stand-in libkitbag.so for the pen windows' tests: its palette and
// screenshot tool answer at once with what KITBAG_STUB_ANSWER says ("input"
// leaves the text as it came, "empty" empties it, any other text is the
// picture path), and each call appends its routine and input to the file
// KITBAG_STUB_LOG.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

int Answer(const char* routine, char* text) {
    if (const char* log = std::getenv("KITBAG_STUB_LOG")) {
        std::ofstream(log, std::ios::app) << routine << " " << text << "\n";
    }
    const char* answer = std::getenv("KITBAG_STUB_ANSWER");
    const std::string a = answer != nullptr ? answer : "input";
    if (a == "empty") {
        text[0] = '\0';
    } else if (a != "input") {
        std::strncpy(text, a.c_str(), 259);
        text[259] = '\0';
    }
    return 1;
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) int KB_OpenKitbag(std::uintptr_t, char* text) {
    return Answer("KB_OpenKitbag", text);
}
__attribute__((visibility("default"))) int KB_OpenScreenshots(std::uintptr_t, char* text) {
    return Answer("KB_OpenScreenshots", text);
}
}
