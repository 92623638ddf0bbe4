#pragma once
// Readers of the base services' XML answers (UTF-8 text). Each gives nullopt
// when the answer is not XML or lacks the element it reads.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lectern {

// Child element name -> its text, the first element of each name.
using XmlFields = std::map<std::string, std::string>;

// The texts of the "string" children of the root "ArrayOfString".
std::optional<std::vector<std::string>> ReadStringArray(const std::string& xml);

// The text of the root "string" (empty when it has none).
std::optional<std::string> ReadRootString(const std::string& xml);

// The document's first element: its first "string" child and every element
// behind it, whatever their names.
std::optional<std::vector<std::string>> ReadStringItems(const std::string& xml);

// The text of the document's first element.
std::optional<std::string> ReadFirstElementText(const std::string& xml);

// The children of the document's first element.
std::optional<XmlFields> ReadFirstElementFields(const std::string& xml);

// The list answer: the document's first element holds items, the first named
// "anyType" and every element behind it; each item's children are its fields.
// An answer without an "anyType" item gives an empty list.
std::optional<std::vector<XmlFields>> ReadItemList(const std::string& xml);

}  // namespace lectern
