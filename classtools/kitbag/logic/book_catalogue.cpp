/*
 * Reads the teaching materials for one subject and one study level from an XML catalogue. The walk
 * goes through three nested levels, Subject, GradeStage and TeachingMaterial, and skips branches
 * whose Name differs from the one asked for. A missing file, unreadable XML and a catalogue
 * without a match all give an empty list, so the caller cannot tell them apart.
 */
#include "kitbag/book_catalogue.h"

#include <tinyxml2.h>

#include <exception>
#include <filesystem>

#include "kitbag/operation_log.h"
#include "platform/text/codepage.h"

namespace kitbag {

namespace {

// An attribute in UTF-8; "" when missing.
std::string Attribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value == nullptr ? std::string() : crest::text::AnsiToUtf8(value);
}

}  // namespace

std::string CatalogueFile(const std::string& skin_folder) {
    return skin_folder + "/TeachingMaterialInfo.xml";
}

std::vector<std::unique_ptr<BookRecord>> ReadCatalogue(const std::string& path,
                                                       const std::string& subject,
                                                       const std::string& study_level) {
    std::vector<std::unique_ptr<BookRecord>> books;
    std::error_code ec;
    // The error_code form reports a bad path as false instead of throwing, which matters because
    // this line is outside the try block.
    if (!std::filesystem::is_regular_file(path, ec)) return books;
    try {
        tinyxml2::XMLDocument document;
        if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return books;
        const tinyxml2::XMLElement* root = document.RootElement();
        if (root == nullptr) return books;
        for (auto* s = root->FirstChildElement("Subject"); s;
             s = s->NextSiblingElement("Subject")) {
            const std::string subject_name = Attribute(s, "Name");
            // Names are compared after conversion to UTF-8, so the arguments must be UTF-8 and
            // match exactly. The search goes on after a match, so repeated sections are all
            // collected.
            if (subject_name != subject) continue;
            for (auto* g = s->FirstChildElement("GradeStage"); g;
                 g = g->NextSiblingElement("GradeStage")) {
                const std::string stage = Attribute(g, "Name");
                if (stage != study_level) continue;
                for (auto* m = g->FirstChildElement("TeachingMaterial"); m;
                     m = m->NextSiblingElement("TeachingMaterial")) {
                    auto book = std::make_unique<BookRecord>();
                    // Numbers run from 1 across all matching sections, in document order.
                    book->number = static_cast<int>(books.size()) + 1;
                    book->subject = subject_name;
                    book->grade_stage = stage;
                    book->name = Attribute(m, "Name");
                    book->website = Attribute(m, "Website");
                    book->type = Attribute(m, "Type");
                    books.push_back(std::move(book));
                }
            }
        }
    } catch (const std::exception&) {
        // Books read before the exception stay in the list and are returned.
        WriteOperationLog("[InitData]出现错误...");
    }
    return books;
}

}  // namespace kitbag
