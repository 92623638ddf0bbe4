// Public's conversion of Word and Excel documents into web pages through
// LibreOffice headless (platform/office), which stands in for the Office
// automation servers. The page is moved into place only when LibreOffice
// wrote it.
#include <filesystem>
#include <mutex>

#include "deskpanel/html_convert.h"
#include "deskpanel/office_settings.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "page_file.h"
#include "platform/office/office_run.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

std::mutex g_office_mutex;  // guards g_time_limit and g_notice
std::chrono::milliseconds g_time_limit{120000};
ConversionFailureNotice g_notice;

// Puts the page LibreOffice wrote at `page`, with its pictures beside it (an
// existing file of the same name stays); the page is whole or absent.
bool PlacePage(const fs::path& written, const fs::path& out, const std::string& page,
               std::string* why) {
    std::error_code ec;
    const fs::path target_folder = fs::path(page).parent_path();
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path() == written) continue;
        const fs::path target = target_folder / it->path().filename();
        std::error_code exists_ec;
        if (!fs::exists(target, exists_ec)) crest::office::MoveFileAcross(it->path(), target);
    }
    // Put in place under a short temporary name first.
    const std::string staged = MakeStagedFile(page);
    bool placed = !staged.empty() && crest::office::MoveFileAcross(written, staged);
    if (placed) {
        fs::rename(staged, page, ec);
        placed = !ec;
    }
    if (!placed) {
        fs::remove(staged, ec);
        *why = "无法写入网页";
    }
    return placed;
}

// One conversion; false with the reason in *why.
bool RunConversion(const std::string& soffice, const std::string& source, const std::string& page,
                   bool spreadsheet, std::string* why) {
    crest::office::OfficeRun run;
    run.soffice = soffice;
    run.source = source;
    run.convertTo = spreadsheet ? "html:HTML (StarCalc)" : "html:HTML (StarWriter)";
    run.outputExtension = ".html";
    run.timeLimit = OfficeConversionTimeLimit();
    return crest::office::RunConversion(
        run,
        [&page](const fs::path& written, const fs::path& out, std::string* reason) {
            return PlacePage(written, out, page, reason);
        },
        why);
}

int OfficeToHtml(const RoutineLog& log, const std::string& source, std::string& folder,
                 bool spreadsheet) {
    log.Entry();
    log.Value("源文件路径:", source);
    folder = PagePathFor(folder, source);
    log.Value("转化后文件的路径:", folder);
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        log.Exit();
        return 1;
    }
    const std::string soffice = FindSoffice();
    if (soffice.empty()) {
        log.Text("未安装office！");
        return 0;
    }
    std::string why;
    if (!fs::is_regular_file(source, ec) ||
        !RunConversion(soffice, source, folder, spreadsheet, &why)) {
        if (why.empty()) why = source + "无法打开";
        if (spreadsheet) {
            ConversionFailureNotice notice;
            {
                std::lock_guard lock(g_office_mutex);
                notice = g_notice;
            }
            if (notice) notice(fs::path(source).filename().string());
        }
        log.Text("文件另存为失败！");
        log.Text(why);
        return 0;
    }
    GrantTreeAccess(fs::path(folder).parent_path().string());
    log.Exit();
    return 1;
}

}  // namespace

std::chrono::milliseconds OfficeConversionTimeLimit() {
    std::lock_guard lock(g_office_mutex);
    return g_time_limit;
}

void SetOfficeConversionTimeLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(g_office_mutex);
    g_time_limit = limit;
}

void SetConversionFailureNotice(ConversionFailureNotice notice) {
    std::lock_guard lock(g_office_mutex);
    g_notice = std::move(notice);
}

int Public::WordToHtml(std::string source, std::string& folder) {
    const RoutineLog log("word文件转html文件函数", "WordToHtml");
    return OfficeToHtml(log, source, folder, false);
}

int Public::ExcelToHtml(std::string source, std::string& folder) {
    const RoutineLog log("excel文件转html文件函数", "ExcelToHtml");
    return OfficeToHtml(log, source, folder, true);
}

}  // namespace deskpanel
