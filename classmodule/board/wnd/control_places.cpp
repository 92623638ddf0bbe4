/*
 * Builds the image attribute text for skin controls and passes window log lines on to the module
 * log.
 */
#include "deskpanel/board/control_places.h"

#include "deskpanel/module_logger.h"

namespace deskpanel {

// An apostrophe switches the quote: a'b.png gives file="a'b.png".
std::string PictureImage(std::string_view path) {
    if (path.empty()) return {};
    const char quote = path.find('\'') == std::string_view::npos ? '\'' : '"';
    return std::string("file=") + quote + std::string(path) + quote;
}

void WindowLog(const char* file, const char* routine, std::string_view text) {
    WriteLogLine(file, 0, routine, text);
}

}  // namespace deskpanel
