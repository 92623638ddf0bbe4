#pragma once
// A control of the probe window's own factory.

#include "platform/ui/control.h"

struct ProbeSurface : crest::ui::Control {};
