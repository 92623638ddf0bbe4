// Random questions laid out: the first byte picks the mode, the type and
// what is shown; the rest, split at 0x1F, is the stem, the answer, the
// analysis and the options. The markup walker and the line wrapping must
// end, pictures stay within their largest side, every blank laid out gets
// its rectangle, and every page is as high as its question says.

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "drawing/board/question_layout.h"
#include "support/scratch_folder.h"

namespace {

// Sizes by the path's hash; some pictures do not load. No file is read.
std::optional<QSize> HashedSize(const std::string& path) {
    const std::size_t h = std::hash<std::string>{}(path);
    if (h % 5 == 0) return std::nullopt;
    return QSize(static_cast<int>(h % 1200), static_cast<int>((h / 1200) % 900));
}

void EnsureApplication() {
    // Without a runtime folder Qt makes one in the temporary folder and
    // leaves it; this run's goes with the run.
    static const crest::fuzz::ScratchFolder runtime("question-layout-runtime");
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!runtime.path().empty()) setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 0);
        static int argc = 1;
        static char name[] = "question_layout_fuzzer";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    EnsureApplication();
    using namespace crest::ink;
    const std::uint8_t pick = data[0];
    std::vector<std::string> fields(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0x1F)
            fields.emplace_back();
        else
            fields.back().push_back(static_cast<char>(data[i]));
    }
    TIMU t;
    t.nIndex = pick & 7;
    t.nType = (pick >> 3) % 3;
    t.strContent = fields[0];
    if (fields.size() > 1) t.strAnswer = fields[1];
    if (fields.size() > 2) t.strAnalysis = fields[2];
    for (std::size_t i = 3; i < fields.size(); ++i) t.arrOptions.push_back(fields[i]);
    t.arrSelected = {0};
    t.fMaxScore = static_cast<float>(size) / 3.0f;
    TiMuFlags flags;
    flags.bShowExplain = (pick & 0x20) != 0;
    flags.bShowRightAnser = (pick & 0x40) != 0;
    flags.bShowSolve = (pick & 0x80) != 0;
    flags.bShowAnalyInfo = true;
    TiMuLayout layout({0, 0, 640, 450}, (pick >> 5) & 1, flags, "/imag", HashedSize);
    crest::gfx::Font font;
    font.pixelSize = 18;
    layout.SetFonts(&font, &font);
    const auto pages = layout.LayoutTiMus({&t});
    if (pages.size() != 2) std::abort();
    for (const auto& page : pages) {
        const DRAWTIMU& q = page->drawTiMu;
        if (page->nShowHeight != q.GetHeight()) std::abort();
        std::set<int> blanks;
        for (const auto& u : q.arrUnits) {
            if (u->bPicture &&
                (u->cx < 0 || u->cy < 0 || u->cx > kMaxPictureSide || u->cy > kMaxPictureSide))
                std::abort();
            if (IsBlankItem(u->nItem)) blanks.insert(u->nItem);
        }
        if (blanks.size() != q.arrBlankRects.size()) std::abort();
    }
    return 0;
}
