#pragma once

// Everything the test harness offers.
#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/ftp_fixture.h"
#include "harness/mosquitto_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "harness/program_folder.h"
#include "harness/prosody_fixture.h"
#include "harness/record_server_fixture.h"
#include "harness/run_command.h"
#include "harness/server_fixture.h"
#include "harness/temp_dir.h"
#include "harness/typed_input.h"
#include "harness/wait_until.h"
