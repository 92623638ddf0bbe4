/*
 * Scans the text once from '<' to '<' and builds a flat list of element records linked by index,
 * together with collected error texts. Run hands each '<' to Markup, which picks a handler; the
 * handler returns the offset to go on from, or npos to end the scan. A stack of open element
 * indices gives each new element its parent and lets end tags find their start. ParseAttributes
 * works later on a finished record, so it needs the same text the index was built from, since
 * records hold offsets into it.
 */
#include "xml_index.h"

namespace siteprobe::xml {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Defined by exclusion, so the bytes of multi-byte UTF-8 characters count as name characters
// without being decoded.
bool IsNameChar(char c) {
    return !IsSpace(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' &&
           c != '&' && c != '!' && c != '?' && c != '\0';
}

bool IsNameStart(char c) {
    return IsNameChar(c) && c != '-' && c != '.' && !(c >= '0' && c <= '9');
}

class Builder {
  public:
    explicit Builder(std::string_view text) : text_(text) {}

    Index Run() {
        // Each handler returns an offset past the '<' it was given, which is what makes this loop
        // end.
        std::size_t pos = 0;
        while (true) {
            const std::size_t lt = text_.find('<', pos);
            if (lt == std::string_view::npos) break;
            const std::size_t next = Markup(lt);
            if (next == std::string_view::npos) break;
            pos = next;
        }
        // What is still open runs to the end of the text. Going from the top of the stack reports
        // the innermost element first.
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) NotEnded(*it);
        stack_.clear();
        if (index_.elements.empty()) {
            bool blank = true;
            for (char c : text_)
                if (!IsSpace(c)) blank = false;
            Error(blank ? "Empty document " : "No root element ");
            index_.ill_formed = true;
        }
        // The move empties the member, so a Builder is good for one Run.
        return std::move(index_);
    }

  private:
    void Error(const std::string& text) { index_.errors += text; }
    std::string At(std::size_t offset) { return " at offset " + std::to_string(offset); }

    // Used when the scan cannot go on. The elements open at that moment are marked here, and Run
    // then reports each of them as not ended.
    void Unterminated(const char* what, std::size_t at) {
        Error(std::string(what) + At(at) + " unterminated ");
        index_.ill_formed = true;
        for (int open : stack_) index_.elements[open].ill_formed = true;
    }

    void NotEnded(int element) {
        Element& e = index_.elements[element];
        Error("Element '" + e.name + "'" + At(e.start) + " not ended ");
        e.ill_formed = true;
        // The end of the text is a provisional value: EndTag overwrites both offsets when an outer
        // end tag closes the element earlier.
        e.close = e.end = text_.size();
        index_.ill_formed = true;
    }

    // Handles the markup at `lt`; the offset after it, or npos to stop.
    std::size_t Markup(std::size_t lt) {
        const std::string_view rest = text_.substr(lt);
        // The comment and CDATA tests must come before the plain "<!" test, which would match them
        // too and hand them to Declaration.
        if (rest.starts_with("<!--")) return SkipTo(lt, "-->", 4, "Comment");
        if (rest.starts_with("<![CDATA[")) return SkipTo(lt, "]]>", 9, "CDATA section");
        if (rest.starts_with("<?")) return SkipTo(lt, "?>", 2, "Processing instruction");
        if (rest.starts_with("<!")) return Declaration(lt);
        if (rest.starts_with("</")) return EndTag(lt);
        if (rest.size() > 1 && IsNameStart(rest[1])) return StartTag(lt);
        Error("Stray '<'" + At(lt) + " ");
        index_.ill_formed = true;
        if (!stack_.empty()) index_.elements[stack_.back()].ill_formed = true;
        // Advancing by one character treats the stray '<' as text, and the scan recovers at the
        // next one.
        return lt + 1;
    }

    // `skip` is the length of the opening mark, so its characters cannot serve as part of the
    // closing one: in "<!-->" the search starts at the '>', and the comment is still open.
    std::size_t SkipTo(std::size_t lt, std::string_view close, std::size_t skip, const char* what) {
        const std::size_t found = text_.find(close, lt + skip);
        if (found == std::string_view::npos) {
            Unterminated(what, lt);
            return std::string_view::npos;
        }
        return found + close.size();
    }

    // <!DOCTYPE ...> with an internal subset in brackets and quoted texts.
    std::size_t Declaration(std::size_t lt) {
        int depth = 0;
        char quote = 0;
        for (std::size_t i = lt + 2; i < text_.size(); ++i) {
            const char c = text_[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                // In "<!DOCTYPE a [<!ELEMENT a ANY>]>" the first '>' is met at depth 1 and passed
                // over; the last one, at depth 0, ends the declaration.
                return i + 1;
            }
        }
        Unterminated("Declaration", lt);
        return std::string_view::npos;
    }

    std::size_t NameEnd(std::size_t from) const {
        std::size_t i = from;
        while (i < text_.size() && IsNameChar(text_[i])) ++i;
        return i;
    }

    std::size_t EndTag(std::size_t lt) {
        const std::size_t name_end = NameEnd(lt + 2);
        const std::string name(text_.substr(lt + 2, name_end - lt - 2));
        std::size_t gt = name_end;
        while (gt < text_.size() && IsSpace(text_[gt])) ++gt;
        if (gt >= text_.size() || text_[gt] != '>') {
            Unterminated(("End tag '" + name + "'").c_str(), lt);
            return std::string_view::npos;
        }
        if (stack_.empty()) {
            Error("No start tag for end tag '" + name + "'" + At(lt) + " ");
            index_.ill_formed = true;
            return gt + 1;
        }
        // Searches from the innermost open element outwards, so with nested elements of one name
        // the inner one closes first.
        int match = static_cast<int>(stack_.size()) - 1;
        while (match >= 0 && index_.elements[stack_[match]].name != name) --match;
        // An end tag that matches nothing open closes nothing: the stack stays as it is and the
        // innermost element takes the mark.
        if (match < 0) {
            const Element& top = index_.elements[stack_.back()];
            Error("End tag '" + name + "'" + At(lt) + " does not match start tag '" + top.name +
                  "'" + At(top.start) + " ");
            index_.elements[stack_.back()].ill_formed = true;
            index_.ill_formed = true;
            return gt + 1;
        }
        while (static_cast<int>(stack_.size()) - 1 > match) {
            const int open = stack_.back();
            stack_.pop_back();
            NotEnded(open);
            // In "<a><b></a>" the end tag at 6 closes b by force: b gets close and end 6, while a
            // gets close 6 and end 10.
            index_.elements[open].close = index_.elements[open].end = lt;
        }
        Element& e = index_.elements[stack_.back()];
        e.close = lt;
        e.end = gt + 1;
        stack_.pop_back();
        return gt + 1;
    }

    std::size_t StartTag(std::size_t lt) {
        const int id = static_cast<int>(index_.elements.size());
        Element e;
        e.start = lt;
        e.name_end = NameEnd(lt + 1);
        e.name = std::string(text_.substr(lt + 1, e.name_end - lt - 1));
        e.parent = stack_.empty() ? kNone : stack_.back();
        // The end of the tag: the first '>' outside quotes.
        char quote = 0;
        std::size_t gt = std::string_view::npos;
        for (std::size_t i = e.name_end; i < text_.size(); ++i) {
            const char c = text_[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '<') {
                // A '<' outside quotes means the tag never closed. One inside quotes passes here
                // and is refused by ParseAttributes.
                break;
            } else if (c == '>') {
                gt = i;
                break;
            }
        }
        if (gt == std::string_view::npos) {
            Unterminated(("Element '" + e.name + "'").c_str(), lt);
            return std::string_view::npos;
        }
        e.tag_end = gt + 1;
        // For "<a/>" name_end is 2 and gt is 3, so the character before '>' is the slash and not
        // part of the name.
        e.self_closing = gt > e.name_end && text_[gt - 1] == '/';
        // Link stores `id` in the neighbours before the record exists, so the push_back must
        // follow directly for that index to be valid.
        Link(id, e);
        index_.elements.push_back(std::move(e));
        Element& stored = index_.elements.back();
        std::vector<Attribute> attributes;
        // Parsed for the check alone; the list is dropped. A tag with broken attributes still
        // enters the index and the stack, so its children nest under it.
        if (!ParseAttributes(text_, stored, &attributes)) {
            Error("Element '" + stored.name + "'" + At(lt) + " has broken attributes ");
            stored.ill_formed = true;
            index_.ill_formed = true;
        }
        if (stored.self_closing) {
            stored.close = stored.tag_end;
            stored.end = stored.tag_end;
        } else {
            stack_.push_back(id);
        }
        return gt + 1;
    }

    void Link(int id, Element& e) {
        if (e.parent == kNone) {
            if (index_.first_top == kNone) {
                index_.first_top = id;
                index_.has_root = true;
            } else {
                if (!index_.root_has_sibling) Error("Root element has sibling ");
                index_.root_has_sibling = true;
                index_.ill_formed = true;
                // Top-level elements have no parent record to remember the last child, so the tail
                // is found by walking the chain.
                int last = index_.first_top;
                while (index_.elements[last].next != kNone) last = index_.elements[last].next;
                index_.elements[last].next = id;
                e.prev = last;
            }
            return;
        }
        Element& parent = index_.elements[e.parent];
        if (parent.last_child == kNone) {
            parent.first_child = id;
        } else {
            index_.elements[parent.last_child].next = id;
            e.prev = parent.last_child;
        }
        parent.last_child = id;
    }

    std::string_view text_;
    Index index_;
    std::vector<int> stack_;
};

bool IsSpaceChar(char c) { return IsSpace(c); }

}  // namespace

Index BuildIndex(std::string_view text) { return Builder(text).Run(); }

// Applies the scanner's own character tests, so an accepted name is read back whole: "a1" passes,
// "1a" and "" do not.
bool IsXmlName(std::string_view name) {
    if (name.empty() || !IsNameStart(name.front())) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

// On false, `out` keeps the attributes read before the broken one.
bool ParseAttributes(std::string_view text, const Element& element, std::vector<Attribute>* out) {
    out->clear();
    std::size_t i = element.name_end;
    // Stops at the '>' or, in a self-closing tag, at the '/' before it. For "<a b="1">" tag_end is
    // 9 and stop is 8; the value spans 5 to 8 with its quotes.
    const std::size_t stop = element.tag_end - (element.self_closing ? 2 : 1);
    while (true) {
        const std::size_t before = i;
        while (i < stop && IsSpaceChar(text[i])) ++i;
        if (i >= stop) return true;
        if (i == before) return false;  // attributes are separated by blanks
        std::size_t name_end = i;
        while (name_end < stop && IsNameChar(text[name_end])) ++name_end;
        if (name_end == i) return false;
        Attribute attribute;
        attribute.name = std::string(text.substr(i, name_end - i));
        i = name_end;
        while (i < stop && IsSpaceChar(text[i])) ++i;
        if (i >= stop || text[i] != '=') return false;
        ++i;
        while (i < stop && IsSpaceChar(text[i])) ++i;
        if (i >= stop || (text[i] != '"' && text[i] != '\'')) return false;
        const std::size_t close = text.find(text[i], i + 1);
        if (close == std::string_view::npos || close >= stop) return false;
        attribute.value_start = i;
        attribute.value_end = close + 1;
        // A repeated name counts as broken syntax, as XML allows an attribute once per tag.
        for (const Attribute& seen : *out)
            if (seen.name == attribute.name) return false;
        if (text.substr(i + 1, close - i - 1).find('<') != std::string_view::npos) return false;
        out->push_back(std::move(attribute));
        i = close + 1;
    }
}

}  // namespace siteprobe::xml
