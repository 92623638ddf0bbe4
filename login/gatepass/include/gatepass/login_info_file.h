#pragma once
// "LoginInfo.dat": the last successful account login, so the login window can
// offer it again and the component can log in again without a window.
//
// Layout, from the first byte, integers little-endian, no padding:
//
//   +-----+-------------------+-----+----------------------+----------+
//   | u16 | account (ANSI)    | u16 | digest field (hex)   | i16      |
//   |  n  | n bytes           |  m  | m bytes              | remember |
//   +-----+-------------------+-----+----------------------+----------+
//
// The digest field is the password digest sealed for the current user
// (UserDataProtector), as lower-case hex; a field of exactly 32 hex digits is
// an older plain digest, taken as it stands and sealed at the next write.

#include <cstdint>
#include <string>
#include <string_view>

#include "gatepass/data_protection.h"

namespace gatepass {

struct LoginInfoRecord {
    std::string Account;         // UTF-8
    std::string PasswordDigest;  // the plain 32-digit digest, or empty
    std::int16_t RememberPassword = 0;

    bool operator==(const LoginInfoRecord&) const = default;
};

// The record's fields as the file holds them (account in the ANSI code page,
// the digest field as written).
struct LoginInfoFields {
    std::string account_ansi;
    std::string digest_field;
    std::int16_t remember = 0;
};

// Bytes of a record; the parse of the bytes, with empty texts and 0 for what
// a short file does not hold.
std::string EncodeLoginInfo(const LoginInfoFields& fields);
LoginInfoFields DecodeLoginInfo(std::string_view bytes);

// "<user data folder>/LoginInfo.dat".
std::string DefaultLoginInfoPath();

class LoginInfoFile {
  public:
    LoginInfoFile() : LoginInfoFile(DefaultLoginInfoPath(), DefaultKeyFile()) {}
    LoginInfoFile(std::string path, std::string key_file)
        : path_(std::move(path)), protector_(std::move(key_file)) {}

    // The record with its digest in plain form. A missing file is created
    // empty (owner-only) when the folder allows; any failure gives the empty
    // record; a digest that cannot be unsealed reads as empty.
    LoginInfoRecord Read() const;
    // Writes the record (the digest sealed) in place of the file, owner-only.
    // False on any failure, the old file then left as it was.
    bool SaveLoginInfo(const LoginInfoRecord& record) const;

    const std::string& path() const { return path_; }
    const UserDataProtector& protector() const { return protector_; }

  private:
    std::string path_;
    UserDataProtector protector_;
};

}  // namespace gatepass
