/*
 * Reads a pupil list from an XML file into records of five text fields. The root's children are
 * the pupils and their child elements the fields, matched by position; tag names are not looked
 * at. The output is cleared first, so after a failure it is empty.
 */
#include "webservices/pupil_list.h"

#include <tinyxml2.h>

#include <cstdio>
#include <memory>

#include "base/text_helpers.h"

namespace lectern {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Yields text only if the element's first child is a text node; a missing element or a nested
// element in first place gives an empty string.
std::string ElementText(const tinyxml2::XMLElement* element) {
    if (element == nullptr) return "";
    const tinyxml2::XMLNode* first = element->FirstChild();
    if (first == nullptr || first->ToText() == nullptr) return "";
    return AnsiToWide(first->Value());
}

}  // namespace

std::string PupilListPath(const std::string& folder) {
    if (folder.empty()) return kPupilListFileName;
    const char last = folder.back();
    if (last == '/' || last == '\\') return folder + kPupilListFileName;
    return folder + "/" + kPupilListFileName;
}

PupilListResult ReadPupilListFile(const std::string& path, std::vector<PupilStateInfo>& pupils) {
    pupils.clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return PupilListResult::kLoadFailed;
    tinyxml2::XMLDocument document;
    if (document.LoadFile(file.get()) != tinyxml2::XML_SUCCESS) return PupilListResult::kLoadFailed;
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) return PupilListResult::kEmptyDocument;
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
        std::string values[5];
        const tinyxml2::XMLElement* field = entry->FirstChildElement();
        // Fields beyond the fifth are ignored and absent ones stay empty: an entry with three
        // children leaves values[3] and values[4] empty.
        for (int i = 0; i < 5 && field != nullptr; ++i, field = field->NextSiblingElement()) {
            values[i] = ElementText(field);
        }
        pupils.push_back({values[0], values[1], values[2], values[3], values[4]});
    }
    return PupilListResult::kOk;
}

}  // namespace lectern
