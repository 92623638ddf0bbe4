#pragma once
// The forms of a command text: '|'-separated fields, where a client's text
// carries its address before "S|" ("10.0.0.5S|PS_StudentLogin|1234").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crest::comm {

// Splits at every separator and keeps empty fields; an empty text gives none.
std::vector<std::string> SplitString(std::string_view text, char separator);

// The part before the first "S|", a ',' and the part after it; the raw text
// when it holds no "S|". Split at ',' it gives the sender and the word.
std::string HandlerText(std::string_view raw);

// The two parts of the handler text, each in double quotes, joined by ','
// (for the group-teaching view); the raw text when it holds no "S|".
std::string GroupForm(std::string_view raw);

// The address a client text names as its sender: the part before the first
// "S|"; nullopt for texts without one.
std::optional<std::string> ClaimedSender(std::string_view raw);

// The command word: the second '|'-field; nullopt with fewer than two fields.
std::optional<std::string> CommandWord(std::string_view raw);

}  // namespace crest::comm
