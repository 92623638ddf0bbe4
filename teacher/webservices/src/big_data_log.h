#pragma once
// Log lines of the teaching-event reporter and the publisher launch, to the
// main log (glog names the source file), masked before they are written.

#include <glog/logging.h>

#include "common/log/mask.h"

#define BIGDATA_LOG(severity, text) LOG(severity) << ::crest::log::MaskSecrets(text)
