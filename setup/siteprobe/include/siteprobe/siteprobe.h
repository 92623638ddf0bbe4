#pragma once
// The exports of libsiteprobe.so, the server set-up library.
//
// Conventions of every export:
//   - texts in and out are UTF-8;
//   - an int result is 1 for done and 0 for failed unless noted;
//   - a returned text belongs to the library and stays valid until the next
//     call of the same export ("" when empty); the caller never frees it;
//   - no exception leaves an export: a failure shows only in the result;
//   - most checks append a block to the results file ("检测结果.txt" in the
//     system folder of the set-up settings).

#include <cstdint>

extern "C" {

// Environment detection.
int DetectIISInstall();             // 6, 7, 75, 10, 80, 85, or 0
int DetectFtp(const char* folder);  // the folder is not used
int DetectNetFrameworkVer();
int DetectASPVer();
int DetectSQLInstall();
int DetectSQL2000();
int DetectService(char* service_name);
int InternetConnectedState();
char* GetCPUType();
unsigned long GetCPUSpeed();
unsigned long GetMemory();
const char* GetSystemDiskInfo();

// Local accounts.
int adduser();
int AddLocalUser(const char* user_name, const char* password);
int AddLocalAdminUser(const char* user_name, const char* password);
int SetIISUser();

// Windows version, SQL client and process checks.
int GetOSVer();
int DetectSqlCmd();
int DetectProcessByPid(std::uint32_t pid);
int DetectProcessByPath(const char* path);
int ModifySetupPathInReg(const char* path);

// Sites and virtual directories. Kind 1 is FTP, 2 is web; a site is named by
// its key (the site number as text).
int CreateFtpSite(const char* key, const char* binding, const char* comment,
                  const char* root_folder, const char* log_folder);
int CreateWebSite(const char* key, const char* binding, const char* comment,
                  const char* root_folder, const char* log_folder, const char* app_pool);
int DeleteSite(int kind, const char* key);
int ModifySiteIP(int kind, const char* key, const char* binding);
int SetDefaultFtpSite(const char* key);
int SetWebSiteLog(const char* log_folder);
int CreateFtpVirtualDirection(const char* key, const char* name, const char* path);
int DeletFtpVirtualDirection(const char* key, const char* name);
int CreateWebVirtualDir(const char* key, const char* name, const char* path);
int CreateWebDir(const char* key, const char* name, const char* path, const char* first_document);
int CreateWebDirEx(const char* key, const char* name, const char* path, const char* documents);
int DeleteWebDir(const char* key, const char* name);
int ScanSiteID(int kind, int number);  // 1, 0, or -1/-2 when the service cannot be read
int ScanSitePort(int kind, int port);  // 1, 0, or -1/-2 as above
int ListenPort(int port);

// Site queries, application pools and account replacement.
const char* GetVirtualDir(int kind, const char* key, const char* name);
const char* GetSiteDir(int kind, const char* key);
const char* GetSitePort(int kind, const char* key);
const char* GetSiteName(int kind, const char* port);
const char* GetIDByName(int kind, const char* display_name);
int GetSiteState(int kind, const char* port);
int CheckVirtualDir(int kind, const char* key, const char* name);
int StartSite(int kind, const char* key);
int CreateAppPool(const char* pool_name);
int ModifyUserNamePwd(const char* old_name, const char* new_name, const char* password);

// web.config editing. `folder` is a site folder (its "web.config" is edited);
// the editing calls report nothing.
void SetConnectionString(const char* folder, const char* server, const char* database,
                         const char* login, const char* password);
// The database, login and password are the built-in database account of the
// settings.
void SetVirDirConnection(const char* folder, const char* server, const char* key1,
                         const char* value1, const char* key2, const char* value2);
void SetVirDirConnectEx(const char* folder, const char* server, const char* database,
                        const char* login, const char* password, const char* key1,
                        const char* value1, const char* key2, const char* value2);
void SetWebConfig(const char* folder, const char* server, const char* database, const char* login,
                  const char* password, const char* key1, const char* value1, const char* key2,
                  const char* value2, const char* key3, const char* value3);
void SetWebConfigEx(const char* folder, const char* server, const char* database, const char* login,
                    const char* password, const char* key1, const char* value1, const char* key2,
                    const char* value2, const char* key3, const char* value3, const char* key4,
                    const char* value4);
void SetConnectEx(const char* folder, const char* name1, const char* connection1, const char* name2,
                  const char* connection2, const char* name3, const char* connection3,
                  const char* name4, const char* connection4);
void ModifyConfigfile(const char* file, const char* key1, const char* value1, const char* key2,
                      const char* value2, const char* key3, const char* value3, const char* key4,
                      const char* value4);
void SetHttpModule(const char* folder, const char* name1, const char* type1, const char* name2,
                   const char* type2);
const char* GetSqlCnnStr(int mode, const char* folder, const char* name);
int DetectAspnet();
int Detect_Indexaspx(const char* folder);

// The file scrambler (an obfuscation, not encryption).
int EncryptMyFile(const char* source, const char* destination, const char* password);
int DecryptMyFile(const char* source, const char* destination, const char* password);
}

// The two forms of CreateWebSiteEx are bound by name and parameter types, so
// they keep C++ linkage. The eight-text form writes the plain document list
// when the first document is missing or empty; the seven-text form always
// puts the given one in front.
int CreateWebSiteEx(const char* key, const char* binding, const char* comment,
                    const char* root_folder, const char* log_folder, const char* app_pool,
                    const char* first_document, const char* log_type);
int CreateWebSiteEx(const char* key, const char* binding, const char* comment,
                    const char* root_folder, const char* log_folder, const char* app_pool,
                    const char* first_document);
