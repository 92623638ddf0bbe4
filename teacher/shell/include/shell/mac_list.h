#pragma once
// The MAC list file "Mac.xml": which tablets (by MAC address) each teacher
// has paired with. Root "MACs", one element per tablet:
//   <MAC name="MAC"><userid>T001</userid><mac>AA-BB-...</mac></MAC>
// Texts are in the ANSI code page; the file has no declaration.

#include <string>
#include <vector>

namespace lectern {

// The data folder's "Mac.xml".
std::string MacListPath();

// The MAC texts of the file's entries for `user_id` (compared exactly), each
// once, in file order. Empty (logged) when the file cannot be read.
void ReadMacsOfUser(const std::string& path, const std::string& user_id,
                    std::vector<std::string>& macs);

// Appends one entry and saves the file indented. A missing or empty file is
// started anew; a file that is not well-formed is kept aside as
// "<path>.bad-<date>_<time>" (so nothing written before is lost) and a new
// one is started. Appends from several threads of the process are done one
// after the other, and the file is replaced in one step, so none is lost and
// no reader sees half a file. False when the file could not be written.
bool AppendMacEntry(const std::string& path, const std::string& user_id, const std::string& mac);

}  // namespace lectern
