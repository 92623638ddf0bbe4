// A text material of any bytes made a web page, as the material list's
// conversion does: its byte-order mark (UTF-16 either way, UTF-8) or its
// bytes decide how it is read. The page is the header, the escaped text and
// the footer, and no byte of the text can open a tag in it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "deskpanel/html_convert.h"
#include "deskpanel/public.h"
#include "support/scratch_folder.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const crest::fuzz::ScratchFolder folder("text-page-fuzzer");
    const std::string source =
        folder.Write("material.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    if (source.empty()) return 0;
    std::string page_path = folder.path();
    const int converted = deskpanel::Public::TxtToHtml(source, page_path);
    Check(converted == 1);
    std::ifstream in(page_path, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove(page_path.c_str());  // the next material is converted afresh

    const std::string header = deskpanel::TextPageHeader() + "\r\n";
    const std::string footer = "</pre></BODY></HTML>\r\n";
    Check(page.compare(0, header.size(), header) == 0 && EndsWith(page, footer));
    Check(page.size() >= header.size() + footer.size());
    const std::string body =
        page.substr(header.size(), page.size() - header.size() - footer.size());
    Check(body.find_first_of("<>") == std::string::npos);
    return 0;
}
