#pragma once

#include "deskpanel/upload_slots.h"

namespace deskpanel {

// Adds a record to the batch's upload report. A skip never replaces the
// record of a file that was sent: the server still holds it.
void RecordUpload(UploadRecord record);

}  // namespace deskpanel
