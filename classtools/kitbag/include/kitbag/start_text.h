#pragma once
// The start text of the question window, read without side effects:
//
//   platform address $ token $ course-class id $ host thread id
//     [$ log root [$ classroom texts joined by '#']]
//
// and the pieces of the context derived from it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace kitbag {

struct StartText {
    std::vector<std::string> fields;  // the text split at every '$'
    std::string platform_url;
    std::string token;
    std::string course_class_id;
    crest::win::ThreadId host_thread = 0;  // field 3 as a decimal number, 0 when none
    std::string log_root;                  // field 4, "" when absent
};

// nullopt for a text of fewer than four fields.
std::optional<StartText> ParseStartText(const std::string& text);

// Where a log root leads: the daily log's folder and whether the root lies on
// drive D, where the last questions are kept. A root in Windows form ("D:\x",
// "D:/x") is mapped onto `data_folder` (drive D is `data_folder`/D); a native
// root is taken as it is and counts as drive D when it lies inside
// `data_folder`/D. Only a capital "D:" counts, as on the classroom PCs.
struct LogRoot {
    std::string log_folder;  // the root followed by "/MyLog"
    bool on_drive_d = false;
};
LogRoot MapLogRoot(std::string_view root, std::string_view data_folder);

// A text made safe as one file-name part: letters, digits, '-' and '_' stay,
// every other byte becomes '%' and two upper-case hexadecimal digits. Plain
// ids keep their names; "/", "." and ".." cannot lead out of the folder.
std::string EscapeFileNamePart(std::string_view text);

// `text` with every occurrence of `token` replaced by the log's mask.
std::string MaskToken(std::string_view text, std::string_view token);

// The first UTF-8 character of a text ("" for none).
std::string FirstCharacter(std::string_view text);

}  // namespace kitbag
