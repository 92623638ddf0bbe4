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
}
