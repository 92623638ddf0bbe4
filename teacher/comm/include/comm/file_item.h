#pragma once
// One lesson material. The class module's material windows append these to
// the main window's list, which must outlive them.

#include <string>

#include "common/records/file_item.h"

namespace crest::comm {

using FileItem = crest::FileItem;

}  // namespace crest::comm
