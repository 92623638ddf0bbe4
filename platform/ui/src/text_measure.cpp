/*
 * Measures text width with a replaceable function, or with Qt's font metrics when none is set.
 */
#include "platform/ui/text_measure.h"

#include <QFontMetrics>
#include <mutex>

namespace crest::ui {
namespace {
std::mutex g_mutex;  // guards g_measure
TextWidthFn g_measure;
}  // namespace

int MeasureTextWidth(const QFont& font, const std::string& utf8) {
    TextWidthFn fn;
    {
        // Copied under the lock but called after it is released, so a measuring function may
        // itself use this API without deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        fn = g_measure;
    }
    if (fn) return fn(font, utf8);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(utf8));
}

void SetTextWidthMeasure(TextWidthFn fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_measure = std::move(fn);
}

}  // namespace crest::ui
