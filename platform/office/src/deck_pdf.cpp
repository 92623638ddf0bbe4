/*
 * Turns a deck into a PDF in the cache folder, or finds the one made earlier. ConvertDeckToPdf
 * looks for a name that depends on the deck's state, so a changed deck simply misses the cache and
 * its old PDF is left for Trim to age out. On a miss RunConversion does the work, and the callback
 * given to it moves the output into place. No lock is held: writers stay apart through unique part
 * names, and a rename publishes the result.
 */
#include "platform/office/deck_pdf.h"

#include <spdlog/spdlog.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/office/office_run.h"
#include "platform/proc/folders.h"

namespace crest::office {
namespace {

namespace fs = std::filesystem;

// The hash is written as 16 hex digits from the top four bits down, leading zeros kept, so names
// have one fixed length. Trim recognises the files by the same "deck-" and ".pdf".
std::string CacheName(const std::string& absolute, std::uintmax_t size, std::int64_t mtime) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over path, size and time
    const auto mix = [&hash](const void* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    };
    mix(absolute.data(), absolute.size());
    mix(&size, sizeof size);
    mix(&mtime, sizeof mtime);
    static const char* const kHex = "0123456789abcdef";
    std::string name = "deck-";
    for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 15];
    return name + ".pdf";
}

// Keeps the `keep` most recently used PDFs of the folder.
void Trim(const fs::path& folder, int keep) {
    std::vector<std::pair<fs::file_time_type, fs::path>> pdfs;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Part files still being written are passed over: "deck-0a.pdf.part-812-0" has the
        // extension ".part-812-0".
        if (p.extension() != ".pdf" || p.filename().string().rfind("deck-", 0) != 0) continue;
        std::error_code time_ec;
        // A file whose time cannot be read gets the smallest possible time and so counts as the
        // oldest.
        pdfs.emplace_back(fs::last_write_time(p, time_ec), p);
    }
    if (static_cast<int>(pdfs.size()) <= keep) return;
    std::sort(pdfs.begin(), pdfs.end());
    // The oldest come first: with 18 PDFs and a keep of 16, only positions 0 and 1 pass the test
    // and are removed.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < pdfs.size(); ++i)
        fs::remove(pdfs[i].second, ec);
}

}  // namespace

std::string DefaultDeckCacheFolder() { return crest::proc::DataFolder() + "/tmp/slides"; }

DeckPdf ConvertDeckToPdf(const std::string& deck, const DeckPdfOptions& options) {
    DeckPdf result;
    std::error_code ec;
    const std::string absolute = fs::absolute(deck, ec).string();
    const auto status = fs::status(absolute, ec);
    if (ec || !fs::is_regular_file(status)) {
        result.error = "无法读取演示文稿";
        return result;
    }
    const std::uintmax_t size = fs::file_size(absolute, ec);
    const auto mtime = fs::last_write_time(absolute, ec).time_since_epoch().count();
    const fs::path folder =
        options.cacheFolder.empty() ? DefaultDeckCacheFolder() : options.cacheFolder;
    fs::create_directories(folder, ec);
    const fs::path cached = folder / CacheName(absolute, size, static_cast<std::int64_t>(mtime));
    // An empty file counts as a miss and is replaced. A hit is answered before LibreOffice is
    // looked for, so it works without one installed.
    if (fs::is_regular_file(cached, ec) && fs::file_size(cached, ec) > 0) {
        // Used now: the trim keeps it longer.
        fs::last_write_time(cached, fs::file_time_type::clock::now(), ec);
        result.pdf = cached.string();
        result.cached = true;
        Trim(folder, std::max(1, options.keep));
        return result;
    }
    OfficeRun run;
    run.soffice = options.soffice.empty() ? FindSoffice() : options.soffice;
    run.source = absolute;
    run.convertTo = "pdf";
    run.outputExtension = ".pdf";
    run.timeLimit = options.timeLimit;
    run.cancel = options.cancel;
    run.repairPackage = options.repair;
    if (run.soffice.empty()) {
        result.error = "未安装LibreOffice";
        return result;
    }
    const bool ok = RunConversion(
        run,
        [&cached](const fs::path& written, const fs::path&, std::string* why) {
            // Beside the target first, then renamed over it: a reader never
            // sees half a PDF.
            static std::atomic<unsigned> serial{0};
            // The process id keeps part names apart between processes, the counter between
            // threads. The part lies in the cache folder itself, so the rename stays within one
            // file system.
            const fs::path part = cached.string() + ".part-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(serial++);
            if (!MoveFileAcross(written, part)) {
                *why = "无法写入PDF";
                return false;
            }
            std::error_code rename_ec;
            fs::rename(part, cached, rename_ec);
            if (rename_ec) {
                fs::remove(part, rename_ec);
                *why = "无法写入PDF";
                return false;
            }
            return true;
        },
        &result.error);
    if (!ok) {
        spdlog::warn("office: {} was not converted to PDF: {}", absolute, result.error);
        return result;
    }
    result.pdf = cached.string();
    // The floor of 1 stops a keep of 0 or less from emptying the folder, the new PDF included.
    Trim(folder, std::max(1, options.keep));
    return result;
}

}  // namespace crest::office
