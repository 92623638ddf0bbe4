// The textbook catalogue "TeachingMaterialInfo.xml" of any bytes, read for a
// subject and a grade stage: the input's first line names them (UTF-8,
// "subject|stage"), the rest is the file. The books read belong to those
// two and are numbered 1, 2, 3, ... in order, every text well-formed UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kitbag/book_catalogue.h"
#include "platform/text/codepage.h"
#include "support/scratch_folder.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const crest::fuzz::ScratchFolder folder("kitbag-catalogue-fuzzer");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    const std::string line = line_end == std::string::npos ? "" : input.substr(0, line_end);
    const std::string file = line_end == std::string::npos ? input : input.substr(line_end + 1);
    const std::size_t bar = line.find('|');
    const std::string subject = line.substr(0, bar);
    const std::string stage = bar == std::string::npos ? "" : line.substr(bar + 1);

    const std::string path = folder.Write("TeachingMaterialInfo.xml", file);
    if (path.empty() || path != kitbag::CatalogueFile(folder.path())) return 0;
    const auto books = kitbag::ReadCatalogue(path, subject, stage);
    int number = 0;
    for (const auto& book : books) {
        Check(book->number == ++number && !book->selected);
        Check(book->subject == subject && book->grade_stage == stage);
        for (const std::string* text : {&book->name, &book->website, &book->type})
            Check(crest::text::IsValidUtf8(*text));
    }
    return 0;
}
