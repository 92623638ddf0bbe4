#pragma once
// Presentation decks (.ppt, .pptx, or anything LibreOffice opens) as PDF
// files, made by LibreOffice headless and kept in a cache folder under a name
// drawn from the deck's absolute path, size and modification time: a deck
// opened again unchanged is not converted again, and a changed deck is.
// Thread-safe; conversions of one deck at once each write their own file and
// the last one in place wins.

#include <atomic>
#include <chrono>
#include <string>

namespace crest::office {

struct DeckPdf {
    std::string pdf;    // the PDF; empty on failure
    std::string error;  // why it failed (in Chinese, for the logs)
    bool cached = false;
};

struct DeckPdfOptions {
    std::string soffice;      // empty: FindSoffice()
    std::string cacheFolder;  // empty: DefaultDeckCacheFolder()
    std::chrono::milliseconds timeLimit{120000};
    const std::atomic<bool>* cancel = nullptr;
    // How many PDFs the folder keeps; the least recently used go first.
    int keep = 16;
    // A deck that is a package is converted from its repaired copy
    // (package_repair.h); the PDF is kept under the deck's own name.
    bool repair = false;
};

// "tmp/slides" in the suite's data folder.
std::string DefaultDeckCacheFolder();

// The cached PDF of `deck`, converted now when there is none.
DeckPdf ConvertDeckToPdf(const std::string& deck, const DeckPdfOptions& options = {});

}  // namespace crest::office
