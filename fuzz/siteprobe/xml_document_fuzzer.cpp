// The XML document component on any bytes: the first bytes are a script of
// navigation and edit operations, the rest the document. After each edit a
// well-formed document must stay well-formed, and a written value must read
// back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "siteprobe/xml_document.h"

namespace {

constexpr const char* kNames[] = {"configuration", "appSettings", "add", "system.web", "a", "x"};
constexpr const char* kValues[] = {"", "v", "a\"b<c>&'d", "照片", "\xFF\xFE", "&amp;"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::size_t script_size = std::min<std::size_t>(data[0] % 24, size - 1);
    const std::string_view script(reinterpret_cast<const char*>(data + 1), script_size);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + script_size),
                                 size - 1 - script_size);
    siteprobe::XmlDocument doc;
    const bool well_formed = doc.LoadBytes(bytes);
    for (char op : script) {
        const auto u = static_cast<unsigned char>(op);
        const char* name = kNames[(u >> 3) % 6];
        const char* value = kValues[(u >> 5) % 6];
        switch (u % 6) {
            case 0:
                doc.Reset();
                break;
            case 1:
                doc.Find(name);
                break;
            case 2:
                doc.Enter();
                break;
            case 3:
                doc.ReadAttribute(name);
                break;
            case 4:
                if (doc.WriteAttribute(name, value) && doc.ReadAttribute(name) != value)
                    std::abort();
                break;
            case 5:
                if (doc.Add(name) && doc.current_name() != name) std::abort();
                break;
        }
        if (well_formed && (u % 6) >= 4) {
            siteprobe::XmlDocument again;
            if (!again.LoadBytes(doc.EncodedBytes())) std::abort();
        }
    }
    doc.EncodedBytes();
    return 0;
}
