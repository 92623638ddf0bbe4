#pragma once
// libkitbag.so's exports, for the programs that load it. Each is found by
// name (crest::dl::Library::FindAs) or by ordinal (FindOrdinalAs): 1 to 6 in
// the order below. Texts are UTF-8; the in/out text buffers of exports 1 and
// 2 hold kKitbagTextBuffer bytes. Each returns 1 handled, 0 failed.

#include <cstdint>
#include <vector>

#include "kitbag/book_record.h"

inline constexpr unsigned kKitbagTextBuffer = 260;

extern "C" {
// 1: the region screenshot; `text` in: the target folder, out: the file made.
using KB_OpenScreenshotsFn = int(std::uintptr_t unused, char* text);
// 2: the tool palette above the caller's tools button `anchor`.
using KB_OpenKitbagFn = int(std::uintptr_t anchor, char* text);
// 3: the textbook chooser, owned by `owner`; chosen books are appended.
using KB_OpenAddBookFn = int(std::uintptr_t owner, const char* subject, const char* study_level,
                             std::vector<kitbag::BookRecord*>* books);
// 4: the in-class questioning window.
using KB_OpenQuestionWndFn = int(std::uintptr_t unused, const char* start_text,
                                 const char* students_json);
// 5: the help window over the whole screen, owned by `owner`.
using KB_OpenHelpWndFn = int(std::uintptr_t owner, const char* page);
// 6: installs the timer font for the user when it is missing.
using KB_InstallTimerFontFn = int();
}
