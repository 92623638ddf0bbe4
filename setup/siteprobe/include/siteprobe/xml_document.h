#pragma once
// The XML document component of the web.config exports: the whole document
// text in memory with an index of its elements and a current position.
//
// The text is held in UTF-8 whatever the file's encoding, and written back in
// that encoding; a character that the encoding cannot hold is written as a
// numeric character reference. Edits change the text in place, so every byte
// that an edit does not touch is written back as it was read. Comments,
// processing instructions, document type declarations and CDATA sections are
// passed over as units, and no entity is expanded.
//
//   XmlDocument doc;
//   if (doc.Load(path) && doc.Find("configuration") && doc.Enter() && doc.Find("appSettings"))
//       ...

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siteprobe {

namespace xml {
struct Index;
}

class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Reads the file (at most 64 MiB), finds its encoding and builds the
    // index; true when the document is well-formed with one root element.
    bool Load(const std::string& path);
    // The same on bytes in memory.
    bool LoadBytes(std::string_view bytes);
    // Writes the document in the encoding of the last load (with its
    // byte-order mark when it had one) to a temporary file beside `path` and
    // renames it over `path`, so a failed write leaves the old file.
    bool Save(const std::string& path);
    // The bytes that Save writes.
    std::string EncodedBytes() const;

    // No current element; the current level is the top of the document.
    void Reset();
    // The next element named `name` among the siblings after the current
    // element (from the first of the level when there is none) becomes
    // current; false, with the position unchanged, when there is none.
    bool Find(std::string_view name);
    // The current element becomes the parent of the level; false when there
    // is no current element.
    bool Enter();
    // The current element's attribute, unescaped; "" when either is missing.
    std::string ReadAttribute(std::string_view name) const;
    // Sets the attribute (replacing its value, or adding it after the last
    // attribute); false when there is no current element or the name is no
    // XML name.
    bool WriteAttribute(std::string_view name, std::string_view value);
    // Adds an empty element after the current element, or at the end of the
    // level when there is none, and makes it current; false at the top of
    // the document (a second root) or for a name that is no XML name.
    bool Add(std::string_view name);

    // The document text (UTF-8).
    const std::string& text() const { return text_; }
    // "UTF-8", "UTF-16LE", "UTF-16BE", a declared name, or "" for ANSI.
    const std::string& encoding() const { return encoding_; }
    bool has_bom() const { return bom_; }
    // What the last load or save found: notes and errors, for diagnostics.
    const std::string& result() const { return result_; }
    // The current element's name ("" when there is none).
    std::string current_name() const;

  private:
    void Rebuild();
    // The element whose start tag begins at `offset`, or -1.
    int ElementAt(std::size_t offset) const;
    std::string IndentOf(std::size_t offset) const;
    void Replace(std::size_t at, std::size_t length, std::string_view with);

    std::string text_;
    std::string encoding_;
    bool bom_ = false;
    bool raw_ = false;
    std::string result_;
    std::unique_ptr<xml::Index> index_;
    int parent_ = -1;
    int current_ = -1;
};

}  // namespace siteprobe
