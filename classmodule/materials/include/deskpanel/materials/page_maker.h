#pragma once
// The page a preview shows for a text, Word or Excel file.

#include <string>

namespace deskpanel {

// Converts `source` as its extension asks; `page` holds the folder on entry
// and the page's path after (the converters' rule). Other files: `page`
// becomes `source` and nothing is converted. True when the page was made or
// none was needed.
bool MakePage(const std::string& source, std::string& page);

}  // namespace deskpanel
