#pragma once
// Where the class module looks for the office suite that converts documents:
// platform/office's setting and search.

#include "platform/office/office_run.h"

namespace deskpanel {

using crest::office::FindSoffice;
using crest::office::kOfficeSettingsKey;
using crest::office::kSofficePathValue;

}  // namespace deskpanel
