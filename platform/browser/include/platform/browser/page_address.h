#pragma once
// What a page text names: a local file (absolute or relative path, Windows
// separators allowed) or an address with a scheme ("https://...", "file:...").

#include <QUrl>
#include <string>

namespace crest::browser {

// The address to load for `page`: a text with a scheme as it stands, any
// other text as a local file (made absolute against the current folder,
// backslashes read as separators). An empty text gives an empty address.
QUrl PageAddress(const std::string& page);

}  // namespace crest::browser
