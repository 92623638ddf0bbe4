/*
 * Turns a page text into a URL, taking it as an address only when a plausible scheme precedes its
 * first colon and as a local file otherwise.
 */
#include "platform/browser/page_address.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cctype>

namespace crest::browser {

namespace {

// "http:", "file:", "about:" ... but not "C:" (a drive letter).
bool HasScheme(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    // In "docs/a:b.html" the colon is at 6, but the slash before it fails this test, so the text
    // is a file.
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace

QUrl PageAddress(const std::string& page) {
    if (page.empty()) return QUrl();
    if (HasScheme(page)) return QUrl(QString::fromStdString(page));
    std::string path = page;
    std::replace(path.begin(), path.end(), '\\', '/');
    // fromLocalFile keeps '#' and '?' as part of the file name, where parsing the text as a URL
    // would split it there.
    return QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
}

}  // namespace crest::browser
