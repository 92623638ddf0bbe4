#pragma once
// The subject tools' binding: libkitbag.so's exports 3 (textbook chooser),
// 4 (in-class questioning) and 5 (help), bound by ordinal once when the
// program starts. A missing library or ordinal stops the start.

#include <memory>
#include <string>
#include <vector>

#include "console/shell_bindings.h"
#include "kitbag/kitbag_exports.h"
#include "platform/dl/library.h"

namespace lectern {

inline constexpr const char* kKitbagFile = "libkitbag.so";
inline constexpr std::uint32_t kOpenAddBookOrdinal = 3;
inline constexpr std::uint32_t kOpenQuestionWndOrdinal = 4;
inline constexpr std::uint32_t kOpenHelpWndOrdinal = 5;

struct KitbagExports {
    std::shared_ptr<crest::dl::Library> library;  // keeps the functions loaded
    KB_OpenAddBookFn* open_add_book = nullptr;
    KB_OpenQuestionWndFn* open_question_wnd = nullptr;
    KB_OpenHelpWndFn* open_help_wnd = nullptr;

    bool bound() const { return open_add_book && open_question_wnd && open_help_wnd; }
};

// Loads the library at `path` and binds the three ordinals; false, with the
// reason in *error, when the library or one of them is missing.
bool BindKitbag(const std::string& path, KitbagExports& out, std::string* error = nullptr);

// The program's binding: made by BindProgramKitbag at start, used by every
// ProgramBindings. BindProgramKitbag logs what is missing.
bool BindProgramKitbag(const std::string& program_folder);
KitbagExports ProgramKitbag();
void SetProgramKitbag(KitbagExports exports);

// The three calls; the tools' results are not used. Each logs and does
// nothing when the exports are not bound.
class KitbagCalls {
  public:
    explicit KitbagCalls(KitbagExports exports) : exports_(std::move(exports)) {}

    void CallOpenHelpWnd(Hwnd owner, const std::string& page);
    // The chooser gets the subject "英语" (unused) and the study level of the
    // code; the books it returns are appended to `books`.
    void CallOpenAddBook(Hwnd owner, const std::string& level_code,
                         std::vector<TextbookLink>* books);
    // Logs "打开随堂提问：" and the parameter text, its token masked.
    void CallOpenQuestionWnd(Hwnd owner, const std::string& parameters,
                             const std::string& students_json, const std::string& token);

  private:
    bool Bound(const char* what) const;

    KitbagExports exports_;
};

}  // namespace lectern
