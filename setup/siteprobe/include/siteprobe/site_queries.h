#pragma once
// Site look-ups in the metabase stand-in (folder, port, key, name, running
// state, virtual directories), starting a site, and application pools.

#include <string>

namespace siteprobe {

std::string GetVirtualDir(int kind, const std::string& key, const std::string& name);
std::string GetSiteDir(int kind, const std::string& key);
// The port of the site's first binding, when the site serving that port is
// this one; "" otherwise.
std::string GetSitePort(int kind, const std::string& key);
// The key of the first running site bound to the port, else of the last one
// bound to it; "1" when none is.
std::string GetSiteName(int kind, const std::string& port);
// The key of the first site with exactly that display name; "" when none.
std::string GetIdByName(int kind, const std::string& name);
// 1 when the first site bound to the port is starting or started.
int GetSiteState(int kind, const std::string& port);
// 1 when the name is taken below the site's root; any kind but 1 is web. The
// probe leaves no trace.
int CheckVirtualDir(int kind, const std::string& key, const std::string& name);
int StartSite(int kind, const std::string& key);
// Creates the pool, or sets the four values on the one that exists; 1 when
// the pool is stored with them.
int CreateAppPool(const std::string& name);

}  // namespace siteprobe
