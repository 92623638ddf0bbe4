#pragma once
// File helpers of the questioning windows: the "AskTemp" work folder, photo
// downloads, the last-question file and the touch keyboard.

#include <atomic>
#include <functional>
#include <string>

namespace kitbag {

// Downloads an http or https address into `path` (2 s to connect). True only
// when the answer had status 200 and the file was written; no file is made
// for another status.
bool DownloadUrlToFile(const std::string& url, const std::string& path);
// The same, given up (false, no file) as soon as `stop` turns true.
bool DownloadUrlToFile(const std::string& url, const std::string& path,
                       const std::atomic<bool>* stop);

// The file's lines, each followed by '\n'; "" for an empty path or a file
// that cannot be opened.
std::string ReadTextFile(const std::string& path);

// The text after the last '.'; the whole text when it has none.
std::string GetFileExtension(const std::string& text);

// Starts the on-screen keyboard ("onboard") when there is one; else logs that
// there is none. The outcome is not reported.
void ShowTouchKeyboard();
// Tests see the keyboard's start here instead (empty: the real one).
void SetTouchKeyboardForTesting(std::function<void()> start);

}  // namespace kitbag
