#!/usr/bin/env bash
# The one install step: every Debian package the build, the tests and the
# benchmarks use. Safe to run again: it asks dpkg which of them are missing and
# installs only those, so with everything present it changes nothing and
# fetches no package lists.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git ca-certificates
  clang-16 libclang-rt-16-dev llvm-16 clang-format-14
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # libraries
  libcurl4-openssl-dev libssl-dev zlib1g-dev libsqlite3-dev
  libboost-dev libboost-system-dev libboost-thread-dev libboost-filesystem-dev
  libspdlog-dev libfmt-dev libgoogle-glog-dev libjsoncpp-dev libtinyxml2-dev
  libevent-dev libqrencode-dev libgloox-dev libzmq3-dev libpaho-mqtt-dev
  libvlc-dev vlc-plugin-base vlc-plugin-video-output
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libavdevice-dev
  libavfilter-dev libswresample-dev libx264-dev
  libsdl2-dev libx11-dev libxcb1-dev libxext-dev libxtst-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libminizip-dev libxlsxwriter-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-webengine-dev
  libpoppler-qt6-dev
  # fonts for CJK text in windows
  fonts-wqy-microhei fontconfig x11-utils
  # real peers the tests start on loopback
  python3-fonttools python3-openpyxl
  mosquitto mosquitto-clients prosody openssl python3 python3-pyftpdlib curl ffmpeg
  # display for video tests, desktop helpers
  xvfb xauth xdg-utils iproute2 procps
  # desktops for the real-screen tests and the demo: a window manager and a compositor
  openbox picom
  # document conversion
  libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui
)

# The packages dpkg knows as installed; the others (unknown to it, removed,
# half-configured) are to be installed.
declare -A installed=()
while read -r name status; do
  if [ "$status" = installed ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for package in "${PACKAGES[@]}"; do
  if [ -z "${installed[$package]:-}" ]; then missing+=("$package"); fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
