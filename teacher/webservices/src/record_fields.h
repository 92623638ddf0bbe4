#pragma once
// Tables that name the text fields of a record after the answer's elements or
// members, so one reader fills every kind of record.

#include <string>
#include <utility>
#include <vector>

#include "xml_answer.h"

namespace lectern {

template <class Record>
using FieldTable = std::vector<std::pair<const char*, std::string Record::*>>;

// Every field from the element of its name; empty when missing.
template <class Record>
Record RecordFromXml(const XmlFields& fields, const FieldTable<Record>& table) {
    Record record;
    for (const auto& [name, member] : table) {
        auto it = fields.find(name);
        if (it != fields.end()) record.*member = it->second;
    }
    return record;
}

}  // namespace lectern
