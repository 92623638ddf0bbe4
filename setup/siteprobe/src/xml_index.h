#pragma once
// The element index of an XML document text: one record per element in
// document order, built in one pass. Comments, processing instructions,
// document type declarations and CDATA sections are passed over as units; no
// entity is expanded. Errors are collected with their offsets, and the
// elements they concern are marked ill-formed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace siteprobe::xml {

inline constexpr int kNone = -1;

struct Element {
    std::size_t start = 0;     // offset of '<'
    std::size_t tag_end = 0;   // offset just after the start tag's '>'
    std::size_t close = 0;     // offset of the end tag's '<' (tag_end when self-closing)
    std::size_t end = 0;       // offset just after the element
    std::size_t name_end = 0;  // offset just after the name in the start tag
    std::string name;
    bool self_closing = false;
    bool ill_formed = false;
    int parent = kNone;
    int first_child = kNone;
    int last_child = kNone;
    int prev = kNone;
    int next = kNone;
};

struct Index {
    std::vector<Element> elements;
    int first_top = kNone;  // the first top-level element
    bool ill_formed = false;
    bool has_root = false;
    bool root_has_sibling = false;
    std::string errors;  // the composed error texts, each ending in a blank
};

Index BuildIndex(std::string_view text);

struct Attribute {
    std::string name;
    std::size_t value_start = 0;  // offset of the opening quote
    std::size_t value_end = 0;    // offset just after the closing quote
};

// The attributes of the start tag of `element`; false when the tag's
// attribute syntax is broken.
bool ParseAttributes(std::string_view text, const Element& element, std::vector<Attribute>* out);

// True for a name that XML allows (no blanks, quotes, '<', '>', '/', '=', '&').
bool IsXmlName(std::string_view name);

}  // namespace siteprobe::xml
