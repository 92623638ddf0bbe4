// The six exports of libkitbag.so, by name and by ordinal. An exception
// never leaves an export: it gives 0.

#include <spdlog/spdlog.h>

#include <exception>

#include "kitbag/kitbag_exports.h"
#include "kitbag/window_exports.h"
#include "platform/dl/ordinal_table.h"

namespace {

// Calls fn and passes its result through unchanged; name serves only the log. Every export goes
// through here because callers across the C interface cannot be relied on to handle a C++
// exception.
template <class Fn>
int Guarded(const char* name, Fn&& fn) {
    try {
        return fn();
    } catch (const std::exception& e) {
        spdlog::error("{} failed: {}", name, e.what());
    } catch (...) {
        // Something thrown that is not a std::exception has no text to log, so only the export's
        // name is written.
        spdlog::error("{} failed", name);
    }
    // Reached only after an exception. A 0 returned by fn itself looks the same to the caller, but
    // leaves no error line from here.
    return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int KB_OpenScreenshots(std::uintptr_t unused, char* text) {
    // Capturing by reference is enough, since Guarded calls the lambda before this function
    // returns.
    return Guarded("KB_OpenScreenshots", [&] { return kitbag::OpenScreenshots(unused, text); });
}

__attribute__((visibility("default"))) int KB_OpenKitbag(std::uintptr_t anchor, char* text) {
    return Guarded("KB_OpenKitbag", [&] { return kitbag::OpenKitbag(anchor, text); });
}

// Despite the C linkage the books parameter is a C++ vector, so the caller must be built with a
// compatible standard library.
__attribute__((visibility("default"))) int KB_OpenAddBook(std::uintptr_t owner, const char* subject,
                                                          const char* study_level,
                                                          std::vector<kitbag::BookRecord*>* books) {
    return Guarded("KB_OpenAddBook",
                   [&] { return kitbag::OpenAddBook(owner, subject, study_level, books); });
}

__attribute__((visibility("default"))) int KB_OpenQuestionWnd(std::uintptr_t unused,
                                                              const char* start_text,
                                                              const char* students_json) {
    return Guarded("KB_OpenQuestionWnd",
                   [&] { return kitbag::OpenQuestionWnd(unused, start_text, students_json); });
}

__attribute__((visibility("default"))) int KB_OpenHelpWnd(std::uintptr_t owner, const char* page) {
    return Guarded("KB_OpenHelpWnd", [&] { return kitbag::OpenHelpWnd(owner, page); });
}

__attribute__((visibility("default"))) int KB_InstallTimerFont() {
    return Guarded("KB_InstallTimerFont", [] { return kitbag::InstallTimerFont(); });
}

}  // extern "C"

// Callers that look up by ordinal depend on these numbers: a new export needs a new number, and
// the existing ones must keep theirs.
CREST_ORDINAL_TABLE(CREST_ORDINAL(1, KB_OpenScreenshots), CREST_ORDINAL(2, KB_OpenKitbag),
                    CREST_ORDINAL(3, KB_OpenAddBook), CREST_ORDINAL(4, KB_OpenQuestionWnd),
                    CREST_ORDINAL(5, KB_OpenHelpWnd), CREST_ORDINAL(6, KB_InstallTimerFont));
