#include "callprogram/kitbag_binding.h"

#include <glog/logging.h>

#include <mutex>

#include "callprogram/question_text.h"
#include "kitbag/book_record.h"

namespace lectern {
namespace {

std::mutex g_kitbag_mutex;  // guards g_kitbag
KitbagExports g_kitbag;

template <class Fn>
bool BindOrdinal(const crest::dl::Library& library, std::uint32_t ordinal, Fn*& out,
                 std::string* error) {
    std::string why;
    out = library.FindOrdinalAs<Fn>(ordinal, &why);
    if (out == nullptr && error != nullptr)
        *error = library.path() + ": no ordinal " + std::to_string(ordinal) + " (" + why + ")";
    return out != nullptr;
}

}  // namespace

bool BindKitbag(const std::string& path, KitbagExports& out, std::string* error) {
    out = KitbagExports{};
    std::string why;
    std::shared_ptr<crest::dl::Library> library = crest::dl::Library::Load(path, &why);
    if (!library) {
        if (error != nullptr) *error = why;
        return false;
    }
    KitbagExports exports;
    exports.library = library;
    if (!BindOrdinal(*library, kOpenAddBookOrdinal, exports.open_add_book, error) ||
        !BindOrdinal(*library, kOpenQuestionWndOrdinal, exports.open_question_wnd, error) ||
        !BindOrdinal(*library, kOpenHelpWndOrdinal, exports.open_help_wnd, error)) {
        return false;
    }
    out = std::move(exports);
    return true;
}

bool BindProgramKitbag(const std::string& program_folder) {
    std::string folder = program_folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    KitbagExports exports;
    std::string error;
    if (!BindKitbag(folder + kKitbagFile, exports, &error)) {
        LOG(ERROR) << "Kitbag could not be bound: " << error;
        return false;
    }
    SetProgramKitbag(std::move(exports));
    return true;
}

KitbagExports ProgramKitbag() {
    std::lock_guard lock(g_kitbag_mutex);
    return g_kitbag;
}

void SetProgramKitbag(KitbagExports exports) {
    std::lock_guard lock(g_kitbag_mutex);
    g_kitbag = std::move(exports);
}

bool KitbagCalls::Bound(const char* what) const {
    if (exports_.bound()) return true;
    LOG(ERROR) << what << ": the subject tools are not bound";
    return false;
}

void KitbagCalls::CallOpenHelpWnd(Hwnd owner, const std::string& page) {
    if (!Bound("CallOpenHelpWnd")) return;
    exports_.open_help_wnd(owner, page.c_str());
}

void KitbagCalls::CallOpenAddBook(Hwnd owner, const std::string& level_code,
                                  std::vector<TextbookLink>* books) {
    if (!Bound("CallOpenAddBook")) return;
    const std::string level = StudyLevelText(level_code);
    std::vector<kitbag::BookRecord*> chosen;
    exports_.open_add_book(owner, "英语", level.c_str(), &chosen);
    if (books != nullptr) {
        for (const kitbag::BookRecord* book : chosen) books->push_back({book->name, book->website});
    }
    kitbag::FreeBooks(chosen);
}

void KitbagCalls::CallOpenQuestionWnd(Hwnd owner, const std::string& parameters,
                                      const std::string& students_json, const std::string& token) {
    if (!Bound("CallOpenQuestionWnd")) return;
    LOG(INFO) << "打开随堂提问：" << MaskTokenIn(parameters, token);
    exports_.open_question_wnd(owner, parameters.c_str(), students_json.c_str());
}

}  // namespace lectern
