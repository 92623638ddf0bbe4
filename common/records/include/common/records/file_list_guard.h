#pragma once
// The lock of a FileItem list that several threads reach through a pointer:
// the teacher program's lesson list, which the class module's material
// windows change on the UI thread while the classroom server's thread reads
// and reorders it. The list's owner names the mutex that guards it for as
// long as the list lives (GuardFileList); code that holds only the pointer
// takes that mutex around each use (LockFileList). A list whose owner named
// no mutex is one thread's alone, and its lock is empty.
//
// The table's own lock is released before a list's mutex is taken, so the
// list's mutex keeps its place in its owner's lock order.

#include <mutex>
#include <vector>

#include "common/records/file_item.h"

namespace crest {

// `mutex` guards `*list` from now on; null forgets the list (its owner does
// so before the list goes).
void GuardFileList(const std::vector<FileItem>* list, std::mutex* mutex);

// The named mutex of `list`, locked; an empty lock for a list without one.
std::unique_lock<std::mutex> LockFileList(const std::vector<FileItem>* list);

}  // namespace crest
