#pragma once
// FTP and web sites and their virtual directories in the metabase stand-in:
// create, re-bind, start and delete sites, create and delete directories,
// scan site numbers and ports, set the web service's log folder, and the
// real port check.
//
// Site keys and directory names are single pieces of a metabase path: an
// empty one, or one holding '/' or '\', is refused, so no argument reaches
// another object of the tree.

#include <optional>
#include <string>

#include "siteprobe/results_file.h"

namespace siteprobe {

// Site kind 1 is FTP, 2 is web.
struct SiteKind {
    const char* service_path;  // "IIS://localhost/MSFTPSVC", "IIS://localhost/w3svc"
    const char* site_class;    // "IIsFtpServer", "IIsWebServer"
    const char* dir_class;     // "IIsFtpVirtualDir", "IIsWebVirtualDir"
    bool web;
};
// nullptr for a code that names no service.
const SiteKind* FindSiteKind(int kind);

// The port of a binding "address:port:host": the text between the first and
// the second ':'.
std::string BindingPort(const std::string& binding);

// "Default.aspx,Default.htm,Default.asp,index.htm", with `first` in front
// (and a comma) when given.
std::string DefaultDocuments(const std::optional<std::string>& first);

struct SiteSpec {
    std::string key;      // the site number as text
    std::string binding;  // address ':' port; ':' is appended when stored
    std::string comment;  // the display name
    std::string root;     // the root directory's folder, stored as given
    std::string log_folder;
    std::optional<std::string> app_pool;     // web only
    std::optional<std::string> default_doc;  // web only: the root's whole list
    std::optional<std::string> log_type;     // web only
};

// Creates the site and its root directory and starts it; 1 when all of that
// was stored. Partial work stays.
int CreateSite(int kind, const SiteSpec& spec);

struct DirSpec {
    std::string key;
    std::string name;
    std::string path;
    std::optional<std::string> default_doc;  // web only
};

// Replaces the named virtual directory below the site's root; 1 when it was
// stored, with `success_line` appended to the results file.
int CreateVirtualDir(int kind, const DirSpec& spec, const char* success_line,
                     const ResultsFile& results);
int DeleteVirtualDir(int kind, const std::string& key, const std::string& name,
                     const char* success_line, const ResultsFile& results);

int DeleteSite(int kind, const std::string& key);
int ModifySiteIp(int kind, const std::string& key, const std::string& binding);
int SetDefaultFtpSite(const std::string& key);
int SetWebSiteLog(const std::string& folder);

// 1 when a site of the kind has that number, 0 when none, -1 when the service
// cannot be opened, -2 when its children cannot be listed.
int ScanSiteId(int kind, int number);
// 1 when a site of the kind is bound to the port, 0 when none; -1, -2 as above.
int ScanSitePort(int kind, int port);
// 1 when a TCP socket can be bound to the port on every local address.
int ListenPort(int port);

}  // namespace siteprobe
