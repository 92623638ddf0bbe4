/*
 * Turns an XML answer into plain strings, lists and maps. Each reader parses into a document of
 * its own, picks the root element and copies the texts out, so the result does not depend on the
 * document that dies on return. A parse failure or a missing root gives nullopt, while a root
 * without matching children gives an empty result. Some readers insist on the root's name and
 * others take whatever element comes first.
 */
#include "xml_answer.h"

#include <tinyxml2.h>

namespace lectern {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// The first child when it is a text node, else empty.
std::string TextOf(const XMLElement* element) {
    // Only the first child counts: <a>x<b/>y</a> gives "x", but <a><b/>x</a> gives an empty
    // string, as does an element with no children.
    const tinyxml2::XMLNode* first = element->FirstChild();
    if (first == nullptr || first->ToText() == nullptr) return {};
    const char* text = first->Value();
    return text == nullptr ? std::string() : std::string(text);
}

bool Parse(XMLDocument& doc, const std::string& xml) {
    // Empty input is a parse error in tinyxml2, so the readers answer nullopt for it.
    return doc.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS;
}

XmlFields FieldsOf(const XMLElement* element) {
    XmlFields fields;
    for (const XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        fields.emplace(child->Name(), TextOf(child));  // the first of a name stays
    }
    return fields;
}

}  // namespace

std::optional<std::vector<std::string>> ReadStringArray(const std::string& xml) {
    XMLDocument doc;
    if (!Parse(doc, xml)) return std::nullopt;
    const XMLElement* root = doc.FirstChildElement("ArrayOfString");
    if (root == nullptr) return std::nullopt;
    std::vector<std::string> items;
    // Both the start and the step go by name here, so other elements between the strings are
    // skipped.
    for (const XMLElement* e = root->FirstChildElement("string"); e != nullptr;
         e = e->NextSiblingElement("string")) {
        items.push_back(TextOf(e));
    }
    return items;
}

std::optional<std::string> ReadRootString(const std::string& xml) {
    XMLDocument doc;
    if (!Parse(doc, xml)) return std::nullopt;
    const XMLElement* root = doc.FirstChildElement("string");
    if (root == nullptr) return std::nullopt;
    return TextOf(root);
}

std::optional<std::vector<std::string>> ReadStringItems(const std::string& xml) {
    XMLDocument doc;
    if (!Parse(doc, xml)) return std::nullopt;
    const XMLElement* root = doc.FirstChildElement();
    if (root == nullptr) return std::nullopt;
    std::vector<std::string> items;
    // Only the start is sought by name. With the children a, string, b the result holds the texts
    // of string and b, and a is passed over.
    for (const XMLElement* e = root->FirstChildElement("string"); e != nullptr;
         e = e->NextSiblingElement()) {
        items.push_back(TextOf(e));
    }
    return items;
}

std::optional<std::string> ReadFirstElementText(const std::string& xml) {
    XMLDocument doc;
    if (!Parse(doc, xml)) return std::nullopt;
    const XMLElement* root = doc.FirstChildElement();
    if (root == nullptr) return std::nullopt;
    return TextOf(root);
}

std::optional<XmlFields> ReadFirstElementFields(const std::string& xml) {
    XMLDocument doc;
    if (!Parse(doc, xml)) return std::nullopt;
    const XMLElement* root = doc.FirstChildElement();
    if (root == nullptr) return std::nullopt;
    return FieldsOf(root);
}

std::optional<std::vector<XmlFields>> ReadItemList(const std::string& xml) {
    XMLDocument doc;
    if (!Parse(doc, xml)) return std::nullopt;
    const XMLElement* root = doc.FirstChildElement();
    if (root == nullptr) return std::nullopt;
    std::vector<XmlFields> items;
    // The same walk as in ReadStringItems: elements before the first "anyType" are dropped, later
    // ones are kept under any name.
    for (const XMLElement* e = root->FirstChildElement("anyType"); e != nullptr;
         e = e->NextSiblingElement()) {
        items.push_back(FieldsOf(e));
    }
    return items;
}

}  // namespace lectern
