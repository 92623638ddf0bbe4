#pragma once
// What the six exports do (exports/kitbag_exports.cpp wraps each in an
// extern "C" function that turns an exception into 0).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace kitbag {

struct BookRecord;

// The callers' in/out text buffers hold 260 bytes.
inline constexpr std::size_t kTextBufferSize = 260;

// Copies `text` into a caller's buffer of kTextBufferSize bytes: at most 259
// bytes, never cutting a UTF-8 character, then a NUL.
void CopyToCallerBuffer(const std::string& text, char* buffer);
// A caller's buffer as text ("" for none).
std::string FromCallerBuffer(const char* buffer);

// True when a top-level window whose class and title are `name` exists.
bool WindowOfKindExists(const char* name);

int OpenScreenshots(crest::win::Hwnd unused, char* text);
int OpenKitbag(crest::win::Hwnd anchor, char* text);
int OpenAddBook(crest::win::Hwnd owner, const char* subject, const char* study_level,
                std::vector<BookRecord*>* books);
int OpenQuestionWnd(crest::win::Hwnd unused, const char* start_text, const char* students_json);
int OpenHelpWnd(crest::win::Hwnd owner, const char* page);
int InstallTimerFont();

// Writes the browser-emulation value for the running program (11000 under
// HKCU ...\FEATURE_BROWSER_EMULATION). True when written.
bool SetBrowserEmulation();

// Crash dumps of the question window: "<LogFolder>/DumpLog/Kitbag-<stamp>-
// <pid>-<tid>.dmp"; the handler that was installed before is still called.
bool InstallQuestionCrashFilter();

}  // namespace kitbag
