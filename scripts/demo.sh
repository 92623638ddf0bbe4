#!/usr/bin/env bash
# Starts the demo platform peer on a free loopback port and then, once it is
# built, the teacher program against it.
#
#   scripts/demo.sh [BUILD_DIR]
#
# With a display it runs until Ctrl-C (or until lectern exits). With none
# ($DISPLAY empty) it runs both under Xvfb, waits DEMO_WAIT seconds (default
# 8), saves a PNG of the screen to DEMO_PNG (default BUILD_DIR/demo.png) and
# exits.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
bin="$build/bin"
peer="$bin/platform_peer"
wait_seconds="${DEMO_WAIT:-8}"
png="${DEMO_PNG:-$build/demo.png}"
screen_size="1280x800"

if [ ! -x "$peer" ]; then
    echo "demo: $peer is not built (cmake --build $build --target platform_peer)" >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/cresthall-demo.XXXXXX")"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to $2 seconds for file $1 to match the regex $3.
wait_for() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        if grep -Eq "$3" "$1" 2>/dev/null; then return 0; fi
        sleep 0.1
    done
    return 1
}

# The platform peer picks a free port and says which.
"$peer" --port 0 >"$work/peer.out" 2>"$work/peer.err" &
pids+=($!)
if ! wait_for "$work/peer.out" 10 '^listening on [0-9]+'; then
    echo "demo: the platform peer did not start:" >&2
    cat "$work/peer.err" >&2
    exit 1
fi
port="$(sed -n 's/^listening on \([0-9]*\).*/\1/p' "$work/peer.out" | head -n1)"
url="http://127.0.0.1:$port"
echo "demo: platform peer at $url (log in as teacher01 with the password 123456)"
# lectern stores this address as its platform address (WebServiceIP and
# WebServicePort) when it starts.
export CRESTHALL_PLATFORM_URL="$url"

# The login-server decoder stand-in that the demo platform's answers need,
# registered with the component runtime before lectern starts.
decoder="$bin/libcrmgrcenter_decoder.so"
if [ -x "$bin/comhost" ] && [ -f "$decoder" ]; then
    if ! "$bin/comhost" register "$decoder" >"$work/comhost.log" 2>&1; then
        echo "demo: the login-server decoder could not be registered:" >&2
        cat "$work/comhost.log" >&2
    fi
else
    echo "demo: comhost or $decoder is not built; the login server cannot be decoded" >&2
fi
# The login component, whose window the console's login opens.
gatepass="$bin/libgatepass.so"
if [ -x "$bin/comhost" ] && [ -f "$gatepass" ]; then
    if ! "$bin/comhost" register "$gatepass" >>"$work/comhost.log" 2>&1; then
        echo "demo: the login component could not be registered:" >&2
        cat "$work/comhost.log" >&2
    fi
fi

# The digital resource library's browsing pane, which its window hosts.
pane="$bin/libcrest_lookwellpane.so"
if [ -x "$bin/comhost" ] && [ -f "$pane" ]; then
    if ! "$bin/comhost" register "$pane" >>"$work/comhost.log" 2>&1; then
        echo "demo: the digital resource pane could not be registered:" >&2
        cat "$work/comhost.log" >&2
    fi
fi

headless=0
if [ -z "${DISPLAY:-}" ]; then
    headless=1
    if ! command -v Xvfb >/dev/null; then
        echo "demo: no display and no Xvfb (apt-get install xvfb)" >&2
        exit 1
    fi
    # -displayfd: Xvfb picks a free display number and writes it to fd 3.
    Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp \
        3>"$work/display" 2>"$work/xvfb.err" &
    pids+=($!)
    if ! wait_for "$work/display" 10 '^[0-9]+'; then
        echo "demo: Xvfb did not start:" >&2
        cat "$work/xvfb.err" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    echo "demo: no display; running under Xvfb on $DISPLAY"
fi

app_pid=""
if [ -x "$bin/lectern" ]; then
    # Qt WebEngine will not start as root with its sandbox; a root demo run
    # (a server, root over ssh) turns it off for this run only.
    if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
    echo "demo: starting lectern"
    "$bin/lectern" >"$work/lectern.log" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
else
    echo "demo: lectern is not built yet; the platform peer runs alone at $url"
    if [ "$headless" = 1 ] && command -v xmessage >/dev/null; then
        # Something on the screen, so the picture shows what ran.
        xmessage -center "Cresthall demo: platform peer at $url (lectern not built yet)" \
            >/dev/null 2>&1 &
        pids+=($!)
    fi
fi

if [ "$headless" = 0 ]; then
    echo "demo: press Ctrl-C to stop"
    if [ -n "$app_pid" ]; then
        wait "$app_pid" || true
    else
        wait "${pids[0]}" || true
    fi
    exit 0
fi

sleep "$wait_seconds"
if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
    echo "demo: lectern exited early; its log:" >&2
    tail -n 40 "$work/lectern.log" >&2 || true
fi
mkdir -p "$(dirname "$png")"
if ffmpeg -loglevel error -y -f x11grab -video_size "$screen_size" -i "$DISPLAY" \
    -frames:v 1 "$png"; then
    echo "demo: screen saved to $png"
else
    echo "demo: could not grab the screen" >&2
    exit 1
fi
if [ -n "$app_pid" ]; then
    cp "$work/lectern.log" "${png%.png}-lectern.log" 2>/dev/null || true
fi
