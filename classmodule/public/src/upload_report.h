#pragma once

#include "deskpanel/upload_slots.h"

namespace deskpanel {

// Adds a record to the batch's upload report. A skip never replaces the
// record of a file that was sent: the server still holds it.
void RecordUpload(UploadRecord record);

// Called by Public::UpLoadFile before it records anything: empties the report
// when StartNewReportAtNextUpload asked for it.
void BeginUploadBatch();

}  // namespace deskpanel
