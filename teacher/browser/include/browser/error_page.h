#pragma once
// The texts the program's browsers load of their own: the page shown when a
// load fails, and data addresses.

#include <string>

namespace lectern {

// The white page naming the failed address, the error text and its number.
// Address and text are HTML-escaped, so an address cannot put markup or
// script into the page.
std::string LoadErrorPage(const std::string& failed_url, const std::string& error_text,
                          int error_code);

// "data:" + mime_type + ";base64," + the data in Base64, URI-encoded (no '+'
// for spaces): GetDataURI("abc", "text/plain") is "data:text/plain;base64,YWJj".
std::string GetDataURI(const std::string& data, const std::string& mime_type);

}  // namespace lectern
