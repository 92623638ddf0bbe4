/*
 * Holds an XML document as one UTF-8 text plus an index of its elements, and moves a cursor over
 * them. Load and LoadBytes decode the bytes and build the index; Find and Enter move the cursor;
 * WriteAttribute and Add edit the text itself, so whatever they do not touch keeps its layout;
 * Save encodes the text again. The index stores offsets into the text, so an edit has to rebuild
 * it, and references into it end there. The cursor is a pair of element numbers, parent_ and
 * current_, which edits find again by start offset. Loading and saving leave their messages in
 * result_.
 */
#include "siteprobe/xml_document.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "xml_encoding.h"
#include "xml_entities.h"
#include "xml_index.h"

namespace siteprobe {
namespace {

// 64 * 2^20 = 67,108,864 bytes; a file of exactly this size still loads.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::string SystemError() { return std::strerror(errno); }

bool ReadWhole(const std::string& path, std::string* bytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = SystemError();
        return false;
    }
    in.seekg(0, std::ios::end);
    // tellg gives -1 when it fails, and the test below refuses that together with sizes over the
    // limit.
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes) {
        *error = "file too large";
        return false;
    }
    in.seekg(0);
    bytes->resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(bytes->data(), size)) {
        *error = SystemError();
        return false;
    }
    return true;
}

}  // namespace

// The index exists from construction on, so the other methods dereference index_ without a test.
XmlDocument::XmlDocument() : index_(std::make_unique<xml::Index>()) {}
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Load(const std::string& path) {
    std::string bytes;
    std::string error;
    if (!ReadWhole(path, &bytes, &error)) {
        // A failed read leaves an empty document instead of the previous one. result_ is set last
        // and holds just the system's message.
        text_.clear();
        encoding_.clear();
        bom_ = raw_ = false;
        *index_ = xml::Index{};
        Reset();
        result_ = error;
        return false;
    }
    return LoadBytes(bytes);
}

// Returns true only for well-formed text with exactly one root, but text and index are replaced
// either way. result_ collects notes even on success: empty input, for instance, gives "(used
// UTF-8 detection) 0 length " before the index's own errors.
bool XmlDocument::LoadBytes(std::string_view bytes) {
    xml::Decoded decoded = xml::Decode(bytes);
    text_ = std::move(decoded.text);
    encoding_ = std::move(decoded.encoding);
    bom_ = decoded.bom;
    raw_ = decoded.raw;
    result_.clear();
    if (bom_) result_ += encoding_ + " BOM ";
    result_ += decoded.notes;
    if (bytes.empty()) result_ += "0 length ";
    Rebuild();
    Reset();
    result_ += index_->errors;
    return !index_->ill_formed && index_->has_root && !index_->root_has_sibling;
}

std::string XmlDocument::EncodedBytes() const {
    std::string out;
    // Decode strips the byte-order mark from the text, so it is put back here by encoding name.
    if (bom_) {
        if (encoding_ == "UTF-8") out = "\xEF\xBB\xBF";
        if (encoding_ == "UTF-16LE") out = "\xFF\xFE";
        if (encoding_ == "UTF-16BE") out = "\xFE\xFF";
    }
    return out + xml::Encode(text_, encoding_, raw_);
}

// Writes a temporary file beside the target and renames it over the target, so a failed write
// leaves the old file in place. The process id in the name keeps two processes from sharing one
// temporary file.
bool XmlDocument::Save(const std::string& path) {
    const std::string bytes = EncodedBytes();
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) {
        result_ = SystemError();
        return false;
    }
    struct stat st {};
    // The rename puts a new file in place of the old one, so the old permission bits are copied
    // first. The mask drops the file type: mode 0100644 becomes 0644.
    if (::stat(path.c_str(), &st) == 0) ::fchmod(::fileno(file), st.st_mode & 07777);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The data must reach the disk before the rename makes it the real file.
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    // The rename is tried only if writing, flushing and closing all succeeded.
    if (!written || !flushed || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        // errno is read before remove, which could overwrite it.
        result_ = SystemError();
        std::remove(temp.c_str());
        return false;
    }
    result_.clear();
    return true;
}

void XmlDocument::Rebuild() { *index_ = xml::BuildIndex(text_); }

void XmlDocument::Reset() {
    parent_ = -1;
    current_ = -1;
}

// The search begins after the current element, so repeating a call with the same name walks
// through the matching siblings. With no current element it begins at the parent's first child, or
// at the first top-level element. A miss leaves the cursor where it was.
bool XmlDocument::Find(std::string_view name) {
    const auto& elements = index_->elements;
    int at = xml::kNone;
    if (current_ != xml::kNone) {
        at = elements[current_].next;
    } else if (parent_ != xml::kNone) {
        at = elements[parent_].first_child;
    } else {
        at = index_->first_top;
    }
    for (; at != xml::kNone; at = elements[at].next) {
        if (elements[at].name == name) {
            current_ = at;
            return true;
        }
    }
    return false;
}

// Clearing current_ makes the next Find start at the first child of the element entered.
bool XmlDocument::Enter() {
    if (current_ == xml::kNone) return false;
    parent_ = current_;
    current_ = xml::kNone;
    return true;
}

std::string XmlDocument::current_name() const {
    return current_ == xml::kNone ? std::string() : index_->elements[current_].name;
}

// An absent attribute and an empty one both give "". value_start is at the opening quote and
// value_end just past the closing one: for a quoted abc at 10 to 15, three characters from 11 are
// taken.
std::string XmlDocument::ReadAttribute(std::string_view name) const {
    if (current_ == xml::kNone) return {};
    std::vector<xml::Attribute> attributes;
    xml::ParseAttributes(text_, index_->elements[current_], &attributes);
    for (const xml::Attribute& a : attributes) {
        if (a.name == name)
            return xml::UnescapeAttribute(
                std::string_view(text_).substr(a.value_start + 1, a.value_end - a.value_start - 2));
    }
    return {};
}

int XmlDocument::ElementAt(std::size_t offset) const {
    for (std::size_t i = 0; i < index_->elements.size(); ++i)
        if (index_->elements[i].start == offset) return static_cast<int>(i);
    return xml::kNone;
}

// Element numbers may change in the rebuild, so the cursor is carried over by offset. Replacing 3
// characters at 10 with 5 moves an element at 20 to 22, while one at or before 10 stays.
void XmlDocument::Replace(std::size_t at, std::size_t length, std::string_view with) {
    // Positions are kept by the offsets of the elements' start tags.
    const auto offset_of = [&](int e) { return e == xml::kNone ? 0 : index_->elements[e].start; };
    const std::size_t parent_at = offset_of(parent_);
    const std::size_t current_at = offset_of(current_);
    const auto shifted = [&](std::size_t offset) {
        return offset > at ? offset + with.size() - length : offset;
    };
    // Offset 0 can belong to a real element, so whether a position was set is remembered apart
    // from the offset.
    const bool had_parent = parent_ != xml::kNone;
    const bool had_current = current_ != xml::kNone;
    text_.replace(at, length, with);
    Rebuild();
    parent_ = had_parent ? ElementAt(shifted(parent_at)) : xml::kNone;
    current_ = had_current ? ElementAt(shifted(current_at)) : xml::kNone;
}

bool XmlDocument::WriteAttribute(std::string_view name, std::string_view value) {
    if (current_ == xml::kNone || !xml::IsXmlName(name)) return false;
    const xml::Element& element = index_->elements[current_];
    std::vector<xml::Attribute> attributes;
    if (!xml::ParseAttributes(text_, element, &attributes)) return false;
    const std::string quoted = "\"" + xml::EscapeAttribute(value) + "\"";
    for (const xml::Attribute& a : attributes) {
        if (a.name == name) {
            // The old quotes are replaced with the value, so a single-quoted value becomes
            // double-quoted, matching the escaping.
            Replace(a.value_start, a.value_end - a.value_start, quoted);
            return true;
        }
    }
    // A new attribute goes after the last one, or right after the element name when there are
    // none.
    const std::size_t after = attributes.empty() ? element.name_end : attributes.back().value_end;
    Replace(after, 0, " " + std::string(name) + "=" + quoted);
    return true;
}

std::string XmlDocument::IndentOf(std::size_t offset) const {
    std::size_t line = offset;
    while (line > 0 && text_[line - 1] != '\n') --line;
    std::string indent;
    for (std::size_t i = line; i < offset && (text_[i] == ' ' || text_[i] == '\t'); ++i)
        indent += text_[i];
    return indent;
}

// Adds an empty element after the current one, or as the last child of the parent when nothing is
// current, and makes it current. It copies the indentation of the neighbour's line, or the
// parent's plus two spaces for a first child.
bool XmlDocument::Add(std::string_view name) {
    if (!xml::IsXmlName(name) || (parent_ == xml::kNone && current_ == xml::kNone)) return false;
    const std::string tag = "<" + std::string(name) + "/>";
    std::size_t at = 0;
    std::string insert;
    std::string after;  // what follows the new tag in the insertion
    if (current_ != xml::kNone) {
        const xml::Element& e = index_->elements[current_];
        if (e.parent == xml::kNone) return false;  // a second root
        at = e.end;
        insert = "\n" + IndentOf(e.start) + tag;
    } else {
        const xml::Element& p = index_->elements[parent_];
        const std::string parent_indent = IndentOf(p.start);
        if (p.last_child != xml::kNone) {
            const xml::Element& last = index_->elements[p.last_child];
            at = last.end;
            insert = "\n" + IndentOf(last.start) + tag;
        } else if (p.self_closing) {
            // <parent/> becomes <parent>...</parent>.
            std::size_t slash = p.tag_end - 2;
            // Blanks before the slash go too: in "<a />" slash moves from 3 to 2, and "<a" is
            // followed directly by ">".
            while (slash > p.name_end && (text_[slash - 1] == ' ' || text_[slash - 1] == '\t'))
                --slash;
            const std::string opened =
                ">\n" + parent_indent + "  " + tag + "\n" + parent_indent + "</" + p.name + ">";
            // Skips ">\n", the parent's indent and two spaces. Adding b to "<a />" puts its tag at
            // 2 + 2 + 0 + 2 = 6.
            const std::size_t tag_offset = slash + 2 + parent_indent.size() + 2;
            // Copied out because p refers into the index that Replace rebuilds.
            const std::size_t parent_at = p.start;
            Replace(slash, p.tag_end - slash, opened);
            parent_ = ElementAt(parent_at);
            current_ = ElementAt(tag_offset);
            return current_ != xml::kNone;
        } else {
            at = p.tag_end;
            insert = "\n" + parent_indent + "  " + tag;
            // With nothing between the tags, the closing tag is moved to its own line: "<a></a>"
            // becomes "<a>", an indented child, and "</a>".
            if (p.close == p.tag_end) after = "\n" + parent_indent;
        }
    }
    const std::size_t tag_offset = at + insert.size() - tag.size();
    // The parent starts before the insertion point, so its offset still holds after the rebuild.
    const std::size_t parent_at =
        index_->elements[current_ != xml::kNone ? index_->elements[current_].parent : parent_]
            .start;
    text_.insert(at, insert + after);
    Rebuild();
    parent_ = ElementAt(parent_at);
    current_ = ElementAt(tag_offset);
    return current_ != xml::kNone;
}

}  // namespace siteprobe
