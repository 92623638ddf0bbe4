#!/usr/bin/env bash
# Starts a lesson's peers on loopback and then the teacher program against
# them: the demo platform (its teacher and a class), the FTP server, the
# broker (the platform's messaging service, where the program's notices go)
# and a few students, who come into the classroom once the program listens,
# sign in when the roll is called and answer the teacher's questions. The
# demo teacher has logged in at the platform from this machine, so the
# program starts logged in.
#
#   scripts/demo.sh [BUILD_DIR]
#
# With a display it runs until lectern exits (or Ctrl-C). With none
# ($DISPLAY empty) it runs the program on an X screen of its own (Xvfb with
# openbox and picom; DEMO_DESKTOP=openbox leaves the compositor out, bare
# both) through the first minutes of a lesson, driven with the real
# pointer and keys, and saves grabs of the screen: the main window
# (DEMO_PNG, default demo.png in a new folder cresthall-demo-pictures.* of the
# temporary folder), the lecture screen (...-lecture.png) and the blackboard
# with a stroke of ink (...-board.png), then exits.
#
# The demo keeps everything it writes under a folder of its own: the
# registry store, the program's data, logs and lesson folders, the
# classroom's share, the peers' files and the runtime folder of its windows.
# The program runs from a program folder of the demo's own (links to the
# build's programs), so nothing lands in the build folder, and its working
# folder is the demo's, so nothing lands in the clone. The folder is removed
# at the end (DEMO_KEEP=1 keeps it). Two demos of one user do not meet: each
# has its own runtime folder, single-instance lock and publishers.
# DEMO_STUDENTS sets the class (6).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
built="$build/bin"
temp_root="${TMPDIR:-/tmp}"
students="${DEMO_STUDENTS:-6}"
screen_size="1280x800"

for program in platform_peer lesson_peers; do
    if [ ! -x "$built/$program" ]; then
        echo "demo: $built/$program is not built (cmake --build $build --target $program)" >&2
        exit 1
    fi
done

work="$(mktemp -d "$temp_root/cresthall-demo.XXXXXX")"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "${DEMO_KEEP:-0}" = 1 ]; then
        echo "demo: its folder stays: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The demo's own registry store, data, configuration, cache, runtime and
# temporary folders. The user's folder names (the desktop a material is
# picked from) stay as the user has them.
mkdir -p "$work/data" "$work/config" "$work/cache" "$work/state" "$work/run" "$work/tmp"
chmod 700 "$work/run"
user_dirs="${XDG_CONFIG_HOME:-${HOME:-/nonexistent}/.config}/user-dirs.dirs"
if [ -f "$user_dirs" ]; then cp "$user_dirs" "$work/config/"; fi
export CRESTHALL_REGISTRY="$work/registry.db"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"

# The programs run with a home of their own, as a test run does: what they
# keep "beside the program" (logs, lesson folders, work files) goes to the
# demo's data folder, never into the build's program folder.
export CRESTHALL_TEST_HOME="$work"
# The program folder of this demo: a real folder tree whose files are links to
# the build's, so that anything written into it lands in the demo's folder.
# The publisher is a copy: the program ends leftover publishers of its own
# folder at start, and another demo's are not its own.
bin="$work/program"
mkdir -p "$bin"
cp -as "$built/." "$bin/"
rm -f "$bin/pub"
cp "$built/pub" "$bin/pub"
export CRESTHALL_PROGRAM_DIR="$bin"
cd "$work"

# Waits up to $2 seconds for file $1 to match the regex $3, while process $4
# (when given) runs.
wait_for() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        if grep -Eq "$3" "$1" 2>/dev/null; then return 0; fi
        if [ -n "${4:-}" ] && ! kill -0 "$4" 2>/dev/null; then return 1; fi
        sleep 0.1
    done
    return 1
}

# The login-server decoder stand-in that the demo platform's answers need, the
# login component and the blackboard's drawing control, registered with the
# component runtime.
for library in libcrmgrcenter_decoder.so libgatepass.so libinkboard.so; do
    if [ ! -x "$bin/comhost" ] || [ ! -f "$bin/$library" ]; then
        echo "demo: comhost or $bin/$library is not built; the program cannot run the lesson" >&2
        exit 1
    fi
    if ! "$bin/comhost" register "$bin/$library" >>"$work/comhost.log" 2>&1; then
        echo "demo: $library could not be registered:" >&2
        cat "$work/comhost.log" >&2
        exit 1
    fi
done

# The digital resource library's browsing pane, which its window hosts.
pane="$bin/libcrest_lookwellpane.so"
if [ -x "$bin/comhost" ] && [ -f "$pane" ]; then
    if ! "$bin/comhost" register "$pane" >>"$work/comhost.log" 2>&1; then
        echo "demo: the digital resource pane could not be registered:" >&2
        cat "$work/comhost.log" >&2
    fi
fi

# The peers pick free ports and say where they are.
"$bin/lesson_peers" --adapters "$work/adapters" --students "$students" --share "$work/share" \
    >"$work/peers.out" 2>"$work/peers.err" &
pids+=($!)
if ! wait_for "$work/peers.out" 60 '^ready' "${pids[0]}"; then
    echo "demo: the lesson's peers did not start:" >&2
    cat "$work/peers.err" >&2
    exit 1
fi
url="$(sed -n 's/^platform //p' "$work/peers.out" | head -n1)"
echo "demo: platform peer at $url, with FTP server, broker and $students students"
echo "demo: the teacher teacher01 (password 123456) has logged in at the platform"
export CRESTHALL_PLATFORM_URL="$url"
# The machine's network adapter as the platform knows it.
export CRESTHALL_ADAPTERS="$work/adapters"
# Qt WebEngine will not start as root with its sandbox; a root demo run
# (a server, root over ssh) turns it off for this run only.
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

if [ -n "${DISPLAY:-}" ]; then
    if [ ! -x "$bin/lectern" ]; then
        echo "demo: $bin/lectern is not built; the peers run alone (Ctrl-C stops them)"
        wait "${pids[0]}" || true
        exit 0
    fi
    echo "demo: starting lectern (its log: $work/lectern.log); close it to end the demo"
    "$bin/lectern" >"$work/lectern.log" 2>&1 || true
    exit 0
fi

if [ ! -x "$bin/desktop_tour" ] || [ ! -x "$bin/lectern" ]; then
    echo "demo: $bin/desktop_tour or lectern is not built (cmake --build $build --target desktop_tour)" >&2
    exit 1
fi
desktop="${DEMO_DESKTOP:-openbox-picom}"
case "$desktop" in
    bare) tools=(Xvfb) ;;
    openbox) tools=(Xvfb openbox) ;;
    openbox-picom) tools=(Xvfb openbox picom) ;;
    *) echo "demo: DEMO_DESKTOP is bare, openbox or openbox-picom, not $desktop" >&2; exit 2 ;;
esac
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "demo: no display and no $tool (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done
echo "demo: no display; the program runs on an X screen of its own (Xvfb, $desktop) through a lesson's start"
png="${DEMO_PNG:-$(mktemp -d "$temp_root/cresthall-demo-pictures.XXXXXX")/demo.png}"
mkdir -p "$(dirname "$png")"
prefix="${png%.png}"
# The tour drives the program with the real pointer and keys and saves grabs
# of the screen: $prefix.png, $prefix-board.png, $prefix-lecture.png.
if ! timeout "${DEMO_TIMEOUT:-600}" "$bin/desktop_tour" "$prefix" "$screen_size" "$desktop" 2>"$work/tour.err"; then
    echo "demo: the tour did not finish (DEMO_KEEP=1 keeps its grabs):" >&2
    tail -n 40 "$work/tour.err" >&2
    exit 1
fi
