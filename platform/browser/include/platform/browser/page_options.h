#pragma once
// What a browser's pages may do, set when the browser is made.
//
// The defaults are the safe form for pages the program shows but did not
// write (documents from a U disk, converted pages, pictures): no page
// scripts, nothing from the network, no reading of other local files, no
// links followed, no new windows, no downloads, drops ignored. Pages the
// program ships (its help) take Open(), the engine's own behaviour.
//
//   crest::browser::PageOptions options;          // the safe form
//   options.default_text_encoding = "GB2312";
//   options.host_style_sheet = "BODY{background-color:#ffffff;}";
//   auto view = crest::browser::CreateBrowser(parentWidget, options);

#include <string>

namespace crest::browser {

struct PageOptions {
    // The page's own scripts run. The host style sheet is added by the
    // browser itself and needs none.
    bool scripts = false;
    // Anything from the network (http, https, ftp, web sockets) loads. A
    // local page never reads other local files from a script either way.
    bool remote_content = false;
    // Links, forms and redirects may take the page elsewhere; without, only
    // the program's own Navigate, reload and history move it. A new window
    // or a download the page asks for is refused either way unless below.
    bool follow_links = false;
    // A download the page asks for goes to the client; without, it is cancelled.
    bool downloads = false;
    // The context menu opens (and the client may relabel it).
    bool context_menu = true;
    bool scroll_bars = true;
    // Keys reach the page's own key commands; without, every key down and up
    // over the page is swallowed.
    bool page_keys = true;
    // Files dropped on the page open there.
    bool drops = false;
    // The text encoding of pages that name none; "" for the engine's.
    std::string default_text_encoding;
    // A style sheet added after the page's own on every page loaded; "" for
    // none.
    std::string host_style_sheet;

    // The engine's own behaviour: scripts, network, links, downloads to the
    // client, drops.
    static PageOptions Open() {
        PageOptions o;
        o.scripts = o.remote_content = o.follow_links = o.downloads = o.drops = true;
        return o;
    }
};

}  // namespace crest::browser
