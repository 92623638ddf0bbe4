/*
 * Reads and edits web.config and similar XML files through the moving position of an XmlDocument.
 * Reset returns to the top, Find steps to the next child of a name, Enter goes down into it, and
 * attribute calls act on the element reached last, so the order of calls decides what is touched.
 * The setters load, edit and save in one pass and return nothing, so callers do not learn of a
 * file that failed to load. The readers load a document of their own and never save it.
 */
#include "siteprobe/web_config.h"

#include <initializer_list>

#include "platform/iis/settings.h"
#include "platform/text/winpath.h"
#include "siteprobe/xml_document.h"

namespace siteprobe {
namespace {

// Reset, then Find and Enter each name in turn; false (the step skipped)
// when one is missing.
bool EnterPath(XmlDocument& doc, std::initializer_list<const char*> names) {
    // An earlier edit may have left the position deep in another section, so each path starts from
    // the top.
    doc.Reset();
    for (const char* name : names)
        if (!doc.Find(name) || !doc.Enter()) return false;
    return true;
}

// Loads the file, runs `edit` and saves it; nothing happens to a file that
// does not load.
template <class Edit>
void EditFile(const std::string& path, Edit edit) {
    XmlDocument doc;
    if (!doc.Load(path)) return;
    edit(doc);
    // Saves even if `edit` found nothing to change, so a file that loads is rewritten each time.
    doc.Save(path);
}

// Changes the first "add" entry whatever its name is, and creates nothing when the section or the
// entry is missing.
void WriteFirstConnection(XmlDocument& doc, const Connection& connection) {
    if (EnterPath(doc, {"configuration", "connectionStrings"}) && doc.Find("add"))
        doc.WriteAttribute("connectionString", ConnectionString(connection));
}

// Walks the "add" entries of the entered section: each entry whose key
// attribute equals a pair's key takes that pair's value; the pairs not found
// are added after the last entry, in order (an empty key only when
// `add_empty`).
void UpdateOrAdd(XmlDocument& doc, const char* key_name, const char* value_name,
                 const std::vector<KeyedPair>& pairs, bool add_empty) {
    std::vector<bool> found(pairs.size(), false);
    std::size_t left = pairs.size();
    // Ends early once the pairs are all matched; entries after that point stay as they are. With
    // pairs a and b and entries a, c, a, both a entries get the value, the search runs to the end,
    // and b is then added.
    while (left > 0 && doc.Find("add")) {
        const std::string key = doc.ReadAttribute(key_name);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].key != key) continue;
            doc.WriteAttribute(value_name, pairs[i].value);
            // Only the first match of a pair counts. Otherwise a repeated entry would bring `left`
            // to 0 before the other pairs had been looked for.
            if (!found[i]) --left;
            found[i] = true;
            // The first pair with the key takes the entry. A second pair with the same key is
            // never marked as found and is added as a new entry.
            break;
        }
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (found[i] || (!add_empty && pairs[i].key.empty())) continue;
        if (!doc.Add("add")) return;
        doc.WriteAttribute(key_name, pairs[i].key);
        doc.WriteAttribute(value_name, pairs[i].value);
    }
}

// Finds the section among the current level's children, adding it at the end
// of the level when missing, then Finds it once more and Enters it.
bool EnterOrMake(XmlDocument& doc, const char* name) {
    if (!doc.Find(name) && !doc.Add(name)) return false;
    doc.Find(name);
    return doc.Enter();
}

// An empty result can mean a missing entry as well as an empty attribute. Keys are compared
// exactly, letter case included.
std::string AttributeOfFirst(XmlDocument& doc, const char* key_name, const std::string& key,
                             const char* value_name) {
    while (doc.Find("add"))
        if (doc.ReadAttribute(key_name) == key) return doc.ReadAttribute(value_name);
    return {};
}

}  // namespace

// Quotes a value that would otherwise break the connection string: a semicolon would end it early,
// and blanks at its ends would be lost. Inner double quotes are doubled, so a"b;c becomes
// "a""b;c". Other values, the empty one included, pass unchanged.
std::string ConnectionValue(const std::string& value) {
    // The test for an empty value has to come first, since `front` and `back` are undefined on an
    // empty string.
    const bool blank_end = !value.empty() && (value.front() == ' ' || value.back() == ' ' ||
                                              value.front() == '\t' || value.back() == '\t');
    if (value.find_first_of(";\"'") == std::string::npos && !blank_end) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ConnectionString(const Connection& c) {
    return "server=" + ConnectionValue(c.server) + ";database=" + ConnectionValue(c.database) +
           ";uid=" + ConnectionValue(c.login) + ";pwd=" + ConnectionValue(c.password) + ";";
}

std::string WebConfigPath(const std::string& folder) {
    return crest::iis::NativeSetupPath(crest::text::WinJoin(folder, "web.config"));
}

void SetConnectionString(const std::string& folder, const Connection& connection) {
    EditFile(WebConfigPath(folder),
             [&](XmlDocument& doc) { WriteFirstConnection(doc, connection); });
}

// Settings are written only if the file already has an appSettings section. Unlike the other
// setters, this one also adds a pair whose key is empty.
void SetConnectionAndSettings(const std::string& folder, const Connection& connection,
                              const std::vector<KeyedPair>& settings) {
    EditFile(WebConfigPath(folder), [&](XmlDocument& doc) {
        WriteFirstConnection(doc, connection);
        if (EnterPath(doc, {"configuration", "appSettings"}))
            UpdateOrAdd(doc, "key", "value", settings, true);
    });
}

// An empty server name means that the connection is left alone. A missing appSettings section is
// created, but the configuration element itself has to exist.
void SetWebConfigEx(const std::string& folder, const Connection& connection,
                    const std::vector<KeyedPair>& settings) {
    EditFile(WebConfigPath(folder), [&](XmlDocument& doc) {
        if (!connection.server.empty()) WriteFirstConnection(doc, connection);
        if (EnterPath(doc, {"configuration"}) && EnterOrMake(doc, "appSettings"))
            UpdateOrAdd(doc, "key", "value", settings, false);
    });
}

// Picks entries by name, where WriteFirstConnection takes the first one. A missing section is not
// created.
void SetConnectionsByName(const std::string& folder, const std::vector<KeyedPair>& connections) {
    EditFile(WebConfigPath(folder), [&](XmlDocument& doc) {
        if (EnterPath(doc, {"configuration", "connectionStrings"}))
            UpdateOrAdd(doc, "name", "connectionString", connections, false);
    });
}

// Takes the path of the file itself, not of the folder that holds a web.config.
void ModifyConfigFile(const std::string& path, const std::vector<KeyedPair>& settings) {
    EditFile(crest::iis::NativeSetupPath(path), [&](XmlDocument& doc) {
        if (EnterPath(doc, {"configuration", "appSettings"}))
            UpdateOrAdd(doc, "key", "value", settings, false);
    });
}

// Creates httpModules when it is missing, but only inside an existing system.web section.
void SetHttpModules(const std::string& folder, const std::vector<KeyedPair>& modules) {
    EditFile(WebConfigPath(folder), [&](XmlDocument& doc) {
        if (EnterPath(doc, {"configuration", "system.web"}) && EnterOrMake(doc, "httpModules"))
            UpdateOrAdd(doc, "name", "type", modules, false);
    });
}

// Mode 1 looks in connectionStrings by name; other modes look in appSettings by key. A file that
// does not load, a missing section and a missing entry all give an empty text.
std::string GetSqlConnectionString(int mode, const std::string& folder, const std::string& name) {
    XmlDocument doc;
    if (!doc.Load(WebConfigPath(folder))) return {};
    if (mode == 1) {
        if (!EnterPath(doc, {"configuration", "connectionStrings"})) return {};
        return AttributeOfFirst(doc, "name", name, "connectionString");
    }
    if (!EnterPath(doc, {"configuration", "appSettings"})) return {};
    return AttributeOfFirst(doc, "key", name, "value");
}

int DetectAspNetInMetabase(const std::string& metabase_file) {
    XmlDocument doc;
    if (!doc.Load(metabase_file) || !EnterPath(doc, {"configuration", "MBProperty"}) ||
        !doc.Find("IIsWebService"))
        return 0;
    // The attribute may hold more than this one name, so the text is searched for it, not compared
    // as a whole.
    return doc.ReadAttribute("ApplicationDependencies").find("ASP.NET v2.0.50727") !=
                   std::string::npos
               ? 1
               : 0;
}

// Only the first "add" entry counts, because IIS tries the documents in order. If index.aspx comes
// second the result is 0.
int DetectIndexAspx(const std::string& folder) {
    XmlDocument doc;
    if (!doc.Load(WebConfigPath(folder)) ||
        !EnterPath(doc, {"configuration", "system.webServer", "defaultDocument", "files"}) ||
        !doc.Find("add"))
        return 0;
    const std::string first = doc.ReadAttribute("value");
    // Just these two spellings are accepted; "INDEX.ASPX" gives 0.
    return first == "index.aspx" || first == "Index.aspx" ? 1 : 0;
}

}  // namespace siteprobe
