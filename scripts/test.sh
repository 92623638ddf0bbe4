#!/usr/bin/env bash
# Installs what the suite needs, builds everything and runs every test.
# Needs no display: window tests run offscreen and start their own Xvfb where
# they need X.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

bash scripts/install-deps.sh

# Every C++ file as the repository's .clang-format writes it.
bash scripts/check-format.sh

build="${BUILD_DIR:-build}"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B "$build" -G Ninja -DCRESTHALL_WERROR="$werror"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600

# The tests of message payload ownership, frame reassembly, the classroom
# server's shared frames and connections, the event worker, the media player,
# the recording socket, the drawing control's upload workers, its capture
# session with boards that close themselves, the board window's blank-answer
# box ended on every path, the class module's pen canvases
# and tool bars on the drawing control, the tablet handlers and the premium
# recorder's threads, the host commands and the pass-phrase form, and the
# sketchpad's exports once more
# under AddressSanitizer and
# UndefinedBehaviorSanitizer (with leak checks), where a payload freed twice
# or never, a callback into a freed player, or the class module freeing what
# it should not as it is unloaded, would show.
asan="${ASAN_BUILD_DIR:-build-asan}"
asan_tests="deskpanel_unload_test comm_burst_test comm_tablet_test console_lecture_switch_test common_passphrase_test platform_win_post_test platform_win_send_test platform_win_timer_test frame_codec_test comm_unit_test comm_server_test relaynet_reassembly_test teacher_webservices_bigdata_test classtools_kitbag_question_test console_tables_test siteprobe_queries_test common_vlc_player_test teacher_shell_net_test msgpush_test console_messaging_test inkboard_transfer_test inkboard_capture_test inkboard_window_test deskpanel_pen_windows_test sketchpad_library_test"
cmake -S . -B "$asan" -G Ninja -DCRESTHALL_SANITIZE=address,undefined -DCRESTHALL_BENCH=OFF
# shellcheck disable=SC2086
cmake --build "$asan" -j "$(nproc)" --target $asan_tests platform_peer
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$here/tests/harness/lsan.supp" \
  ctest --test-dir "$asan" -j "$(nproc)" --output-on-failure --timeout 600 \
  -R "^($(echo $asan_tests | tr ' ' '|'))\$"

# The booth's camera pipeline (its decoding thread, photos, stops and the
# video window around it), the material pickers on a list that another
# thread reads, and the drawing board's paint pass drawing bands of one
# picture on several threads, once more under ThreadSanitizer.
tsan="${TSAN_BUILD_DIR:-build-tsan}"
tsan_tests="videobooth_capture_test videobooth_windows_test deskpanel_materials_logic_test inkboard_raster_test platform_thread_test"
cmake -S . -B "$tsan" -G Ninja -DCRESTHALL_SANITIZE=thread -DCRESTHALL_BENCH=OFF
# shellcheck disable=SC2086
cmake --build "$tsan" -j "$(nproc)" --target $tsan_tests
TSAN_OPTIONS="halt_on_error=1:suppressions=$here/tests/videobooth/tsan.supp" \
  ctest --test-dir "$tsan" -j "$(nproc)" --output-on-failure --timeout 600 \
  -R "^($(echo $tsan_tests | tr ' ' '|'))\$"
