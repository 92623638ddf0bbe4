#pragma once
// Editing a site's "web.config": connection strings, application settings and
// HTTP modules, and the checks of the index page and of ASP.NET 2.0 in the
// metabase file. Every editing call loads the file, changes it in place and
// saves it; a file that does not load is left alone, and no call creates a
// file. A section that the call does not create and that is missing skips
// that step: nothing is added anywhere else.

#include <string>
#include <vector>

namespace siteprobe {

struct KeyedPair {
    std::string key;
    std::string value;
};

struct Connection {
    std::string server;
    std::string database;
    std::string login;
    std::string password;
};

// "server=%s;database=%s;uid=%s;pwd=%s;", each value quoted by the
// connection-string rules when it holds ';', a quote, or blanks at an end.
std::string ConnectionString(const Connection& connection);
// A value as it may stand in a connection string.
std::string ConnectionValue(const std::string& value);

// The file of a site folder: "<folder>\web.config" on this machine.
std::string WebConfigPath(const std::string& folder);

void SetConnectionString(const std::string& folder, const Connection& connection);
// The first connection string, then the "appSettings" pairs (empty keys added
// too).
void SetConnectionAndSettings(const std::string& folder, const Connection& connection,
                              const std::vector<KeyedPair>& settings);
// Like SetConnectionAndSettings, but an empty server leaves the connection
// strings alone, a missing "appSettings" is made, and empty keys are not
// added.
void SetWebConfigEx(const std::string& folder, const Connection& connection,
                    const std::vector<KeyedPair>& settings);
// Connection strings by name (empty names not added).
void SetConnectionsByName(const std::string& folder, const std::vector<KeyedPair>& connections);
// "appSettings" of the file at `path` (empty keys not added).
void ModifyConfigFile(const std::string& path, const std::vector<KeyedPair>& settings);
// "system.web/httpModules" (made when missing), by module name.
void SetHttpModules(const std::string& folder, const std::vector<KeyedPair>& modules);

// Mode 1: the connection string of that name; other modes: the setting of
// that key; "" when there is none.
std::string GetSqlConnectionString(int mode, const std::string& folder, const std::string& name);
// 1 when the metabase file registers ASP.NET 2.0.
int DetectAspNetInMetabase(const std::string& metabase_file);
// 1 when the site's first default document is "index.aspx" or "Index.aspx".
int DetectIndexAspx(const std::string& folder);

}  // namespace siteprobe
