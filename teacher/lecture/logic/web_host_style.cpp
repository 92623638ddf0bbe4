#include "lecture/web_host_style.h"

namespace lectern {

std::string HostStyleSheet(const std::string& theme) {
    const char* colour = theme == "1"   ? "#ffffff"
                         : theme == "2" ? "#fff6ef"
                         : theme == "3" ? "#effff7"
                         : theme == "4" ? "#02746c"
                                        : nullptr;
    if (colour == nullptr) return "";
    return std::string(
               "BODY{!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 //EN\";background-color:") +
           colour + ";}";
}

}  // namespace lectern
