/*
 * Reduces a file name to its last piece for use in a local folder: a/b.run gives b.run, while a/
 * and a/../b.run are refused.
 */
#include "patchpull/package_name.h"

namespace patchpull {

std::optional<std::string> LocalPackageName(std::string_view name) {
    // The length is given because the literal starts with NUL and would otherwise end there.
    if (name.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos)
        return std::nullopt;
    std::string piece;
    auto piece_ok = [&] { return piece != ".."; };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!piece_ok()) return std::nullopt;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece_ok() || piece.empty() || piece == ".") return std::nullopt;
    return piece;
}

}  // namespace patchpull
