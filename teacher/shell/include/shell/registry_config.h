#pragma once
// The teacher program's registry configuration: the product key "Cresthall"
// and the program key "Lectern" under HKEY_LOCAL_MACHINE
// "SoftWare\Microsoft\Windows\CurrentVersion\App Paths", their defaults, and
// the two routines through which the program reads and writes them. Values
// are text (REG_SZ). The keys are shared with the installer, the update agent
// and the login component through the registry store.

#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace lectern {

inline constexpr const char* kAppPathsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths";
inline constexpr const char* kCresthallKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall";
inline constexpr const char* kLecternKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lectern";

// Subkeys of the product key.
inline constexpr const char* kBoardKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Board";
inline constexpr const char* kBoothsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Booths";
inline constexpr const char* kDoridedKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Dorided";
inline constexpr const char* kLoginKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Login";
inline constexpr const char* kRecordKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Record";
inline constexpr const char* kTabletsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\tablets";
inline constexpr const char* kWebServiceKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\WebService";
inline constexpr const char* kVersionKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Version";

// The value `value_name` of `subkey` under `root`, as text. A key that cannot
// be opened for reading is created (so reading a missing key makes it) and
// gives an empty text. A missing value, or one of more than 260 bytes (130
// UTF-16 characters and more, with the NUL), gives an empty text; otherwise
// the bytes are read as UTF-16 up to the first NUL, whatever the value's type.
// `ignored` stands where callers pass a number that has no effect.
std::string ReadRegString(crest::registry::Root root, int ignored, std::string_view subkey,
                          std::string_view value_name);

// Writes `text` as REG_SZ (UTF-16 with its NUL; an empty text is two bytes)
// under HKEY_LOCAL_MACHINE `subkey`, creating the key when it is missing.
// False when the store refused the write (no write access, say); the failure
// is logged with the key and value names, never the text.
bool WriteRegString(std::string_view subkey, std::string_view value_name, std::string_view text);

// Writes the product key with its subkeys Board, Booths, Dorided, Login,
// Record, tablets, WebService and Version and all their defaults.
void EnsureCresthallKeys();
// Writes the program key with its defaults (class name "Corvel讲课1班", FTP
// path "C:\CRFTP", FTP port "8221", HTTP port "8002", the rest empty).
void EnsureLecternKeys();

// True when the HKEY_LOCAL_MACHINE key can be opened for writing.
bool CanOpenKeyForWrite(std::string_view subkey);

// Start-up's use of the two above: the defaults of a key that cannot be opened
// for writing are written; a key that can keeps all its values, and a single
// missing value is not filled in.
void EnsureRegistryDefaults();

}  // namespace lectern
