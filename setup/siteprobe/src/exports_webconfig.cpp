// Exports of the web.config editing and the file scrambler.

#include "export_guard.h"
#include "platform/iis/settings.h"
#include "platform/text/winpath.h"
#include "siteprobe/file_scrambler.h"
#include "siteprobe/settings.h"
#include "siteprobe/siteprobe.h"
#include "siteprobe/web_config.h"

using siteprobe::Arg;
using siteprobe::Connection;
using siteprobe::Guarded;
using siteprobe::KeyedPair;

namespace {

Connection Connect(const char* server, const char* database, const char* login,
                   const char* password) {
    return {Arg(server), Arg(database), Arg(login), Arg(password)};
}

// Runs an editing export's work; nothing escapes it.
template <class Work>
void Edit(const char* folder, Work work) {
    if (folder == nullptr) return;
    Guarded(0, [&] {
        work(std::string(folder));
        return 0;
    });
}

}  // namespace

extern "C" {

void SetConnectionString(const char* folder, const char* server, const char* database,
                         const char* login, const char* password) {
    Edit(folder, [&](const std::string& f) {
        siteprobe::SetConnectionString(f, Connect(server, database, login, password));
    });
}

void SetVirDirConnection(const char* folder, const char* server, const char* key1,
                         const char* value1, const char* key2, const char* value2) {
    Edit(folder, [&](const std::string& f) {
        const siteprobe::Settings s = siteprobe::LoadSettings();
        siteprobe::SetConnectionAndSettings(f, {Arg(server), s.db_name, s.db_login, s.db_password},
                                            {{Arg(key1), Arg(value1)}, {Arg(key2), Arg(value2)}});
    });
}

void SetVirDirConnectEx(const char* folder, const char* server, const char* database,
                        const char* login, const char* password, const char* key1,
                        const char* value1, const char* key2, const char* value2) {
    Edit(folder, [&](const std::string& f) {
        siteprobe::SetConnectionAndSettings(f, Connect(server, database, login, password),
                                            {{Arg(key1), Arg(value1)}, {Arg(key2), Arg(value2)}});
    });
}

void SetWebConfig(const char* folder, const char* server, const char* database, const char* login,
                  const char* password, const char* key1, const char* value1, const char* key2,
                  const char* value2, const char* key3, const char* value3) {
    Edit(folder, [&](const std::string& f) {
        siteprobe::SetConnectionAndSettings(
            f, Connect(server, database, login, password),
            {{Arg(key1), Arg(value1)}, {Arg(key2), Arg(value2)}, {Arg(key3), Arg(value3)}});
    });
}

void SetWebConfigEx(const char* folder, const char* server, const char* database, const char* login,
                    const char* password, const char* key1, const char* value1, const char* key2,
                    const char* value2, const char* key3, const char* value3, const char* key4,
                    const char* value4) {
    Edit(folder, [&](const std::string& f) {
        siteprobe::SetWebConfigEx(f, Connect(server, database, login, password),
                                  {{Arg(key1), Arg(value1)},
                                   {Arg(key2), Arg(value2)},
                                   {Arg(key3), Arg(value3)},
                                   {Arg(key4), Arg(value4)}});
    });
}

void SetConnectEx(const char* folder, const char* name1, const char* connection1, const char* name2,
                  const char* connection2, const char* name3, const char* connection3,
                  const char* name4, const char* connection4) {
    Edit(folder, [&](const std::string& f) {
        siteprobe::SetConnectionsByName(f, {{Arg(name1), Arg(connection1)},
                                            {Arg(name2), Arg(connection2)},
                                            {Arg(name3), Arg(connection3)},
                                            {Arg(name4), Arg(connection4)}});
    });
}

void ModifyConfigfile(const char* file, const char* key1, const char* value1, const char* key2,
                      const char* value2, const char* key3, const char* value3, const char* key4,
                      const char* value4) {
    Edit(file, [&](const std::string& f) {
        siteprobe::ModifyConfigFile(f, {{Arg(key1), Arg(value1)},
                                        {Arg(key2), Arg(value2)},
                                        {Arg(key3), Arg(value3)},
                                        {Arg(key4), Arg(value4)}});
    });
}

void SetHttpModule(const char* folder, const char* name1, const char* type1, const char* name2,
                   const char* type2) {
    Edit(folder, [&](const std::string& f) {
        siteprobe::SetHttpModules(f, {{Arg(name1), Arg(type1)}, {Arg(name2), Arg(type2)}});
    });
}

const char* GetSqlCnnStr(int mode, const char* folder, const char* name) {
    static std::string slot;
    return siteprobe::KeepText(slot, Guarded(std::string(), [&] {
                                   return folder == nullptr ? std::string()
                                                            : siteprobe::GetSqlConnectionString(
                                                                  mode, folder, Arg(name));
                               }));
}

int DetectAspnet() {
    return Guarded(0, [] {
        return siteprobe::DetectAspNetInMetabase(crest::iis::NativeSetupPath(
            crest::text::WinJoin(crest::iis::LoadSystemFolders().system, "inetsrv\\MetaBase.xml")));
    });
}

int Detect_Indexaspx(const char* folder) {
    if (folder == nullptr) return 0;
    return Guarded(0, [&] { return siteprobe::DetectIndexAspx(folder); });
}

int EncryptMyFile(const char* source, const char* destination, const char* password) {
    if (source == nullptr || destination == nullptr) return 0;
    return Guarded(0, [&] { return siteprobe::ScrambleFile(source, destination, Arg(password)); });
}

int DecryptMyFile(const char* source, const char* destination, const char* password) {
    if (source == nullptr || destination == nullptr) return 0;
    return Guarded(0,
                   [&] { return siteprobe::UnscrambleFile(source, destination, Arg(password)); });
}
}
