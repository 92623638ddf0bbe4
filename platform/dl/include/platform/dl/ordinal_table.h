#pragma once
// Exports by ordinal. A library whose callers import some functions by number
// exports one table symbol, `crest_ordinal_table`, that maps each ordinal to
// its function (and, for logs, its name). crest::dl::Library::FindOrdinal
// reads it. Declare the table once in the library, in a .cpp file:
//
//   CREST_ORDINAL_TABLE(
//       CREST_ORDINAL(3, KB_OpenAddBook),
//       CREST_ORDINAL(4, KB_OpenQuestionWnd));
//
// Each function named there is also exported by name as usual.

#include <cstdint>

extern "C" {

struct crest_ordinal_entry {
    std::uint32_t ordinal;
    const char* name;
    void* function;
};

struct crest_ordinal_table_t {
    std::uint32_t version;  // CREST_ORDINAL_TABLE_VERSION
    std::uint32_t count;
    const crest_ordinal_entry* entries;
};

}  // extern "C"

#define CREST_ORDINAL_TABLE_SYMBOL "crest_ordinal_table"
#define CREST_ORDINAL_TABLE_VERSION 1u

// One entry: the ordinal and the function (any function; its address is kept).
#define CREST_ORDINAL(number, function) \
    crest_ordinal_entry { (number), #function, reinterpret_cast<void*>(&(function)) }

// Defines and exports the library's table from the entries given.
#define CREST_ORDINAL_TABLE(...)                                                                   \
    namespace {                                                                                    \
    const crest_ordinal_entry crest_ordinal_entries_[] = {__VA_ARGS__};                            \
    }                                                                                              \
    extern "C" __attribute__((visibility("default")))                                              \
    const crest_ordinal_table_t crest_ordinal_table = {                                            \
        CREST_ORDINAL_TABLE_VERSION, sizeof(crest_ordinal_entries_) / sizeof(crest_ordinal_entry), \
        crest_ordinal_entries_}
