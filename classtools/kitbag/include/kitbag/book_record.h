#pragma once
// A teaching-material book of the textbook catalogue, as the textbook chooser
// (KB_OpenAddBook) hands it to its caller: the records appended to the
// caller's list are the caller's, to be freed with delete (FreeBooks).

#include <string>
#include <vector>

namespace kitbag {

struct BookRecord {
    int number = 0;           // 1-based position in the catalogue's order
    bool selected = false;    // ticked by the teacher
    std::string subject;      // "Name" of the enclosing "Subject"
    std::string grade_stage;  // "Name" of the enclosing "GradeStage"
    std::string name;         // "Name" of the "TeachingMaterial"
    std::string website;      // "Website" of the "TeachingMaterial"
    std::string type;         // "Type" of the "TeachingMaterial"
};

// Frees the records of a list the chooser filled, and empties it.
inline void FreeBooks(std::vector<BookRecord*>& books) {
    for (BookRecord* book : books) delete book;
    books.clear();
}

}  // namespace kitbag
