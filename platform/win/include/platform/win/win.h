#pragma once
// The whole window layer: handles, messages, queues, timers, modal loops.

#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/modal.h"
#include "platform/win/payload.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/types.h"
#include "platform/win/window.h"
#include "platform/win/window_proc.h"
