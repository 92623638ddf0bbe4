#pragma once
// The file scrambler: a one-byte XOR obfuscation with a short check trailer.
// It hides a file's bytes from a casual look and notices most wrong
// passwords; it is no encryption, and the suite keeps no secret with it.
//
// A scrambled file is the N content bytes, each XORed with the key byte and
// the lowest byte of N, followed by a 5-byte trailer: a fixed marker (four
// characters and a zero byte), each byte XORed with the key byte. The key
// byte folds the password: a fixed starting byte XORed with every password
// byte with its bit 7 set.

#include <cstdint>
#include <string>
#include <string_view>

namespace siteprobe {

std::uint8_t ScrambleKeyByte(std::string_view password);

// 1 when the scrambled copy was written; 0 when the source cannot be read or
// the destination cannot be written (the destination is then as it was).
// Source and destination may be one file.
int ScrambleFile(const std::string& source, const std::string& destination,
                 std::string_view password);
// 1 when the restored copy was written; 0 when the source cannot be read, its
// trailer does not match the password (nothing is written), or the
// destination cannot be written.
int UnscrambleFile(const std::string& source, const std::string& destination,
                   std::string_view password);

}  // namespace siteprobe
