#!/usr/bin/env bash
# Installs what this machine lacks to build, run and test Vantorix: Debian packages, then the
# interface's npm packages. Safe to run again: it only acts on what is missing or out of date.
set -euo pipefail
cd "$(dirname "$0")/.."

# One package a line; add a line beside the library a change brings in.
debian_packages=(
  build-essential
  cmake
  ninja-build
  ccache
  pkg-config
  clang
  libclang-rt-14-dev
  libgtest-dev
  libgmock-dev
  googletest
  libbenchmark-dev
  nlohmann-json3-dev
  libboost-dev
  libboost-system-dev
  libssl-dev
  libcurl4-openssl-dev
  libsodium-dev
  # The stored sign-in session lives in the desktop's Secret Service; tests run their own
  # gnome-keyring on a private D-Bus session and read it back with secret-tool.
  libsecret-1-dev
  gnome-keyring
  libsecret-tools
  libbrotli-dev
  brotli
  zlib1g-dev
  libzip-dev
  libpng-dev
  libjpeg62-turbo-dev
  libglib2.0-dev
  libxcb1-dev
  libxcb-randr0-dev
  libxcb-shm0-dev
  libxcb-xfixes0-dev
  libxcb-composite0-dev
  libxcb-damage0-dev
  libxcb-xinput-dev
  # Synthetic scroll-wheel clicks and pointer warps of the scrolling capture.
  libxcb-xtest0-dev
  libxkbcommon-x11-dev
  # Screen capture on Wayland: the displays from the compositor, the frames from the desktop
  # portal's PipeWire stream.
  libwayland-dev
  libpipewire-0.3-dev
  libspa-0.2-dev
  # SOP capture's accessibility reading, and the accessibility bus its tests start.
  libatspi2.0-dev
  at-spi2-core
  libpng-dev
  libicu-dev
  libavformat-dev
  libavcodec-dev
  libswresample-dev
  libswscale-dev
  libavutil-dev
  libpulse-dev
  pulseaudio
  xvfb
  ffmpeg
  chromium
  xdotool
  libgtk-3-dev
  libwebkit2gtk-4.1-dev
  libayatana-appindicator3-dev
  gstreamer1.0-plugins-good
  gstreamer1.0-plugins-bad
  gstreamer1.0-libav
  xcompmgr
  # The desktop host's tests run with a window manager as well as without one.
  openbox
  dbus
  # The desktop end-to-end tests: a window manager for the real windows, and the accessibility
  # tree read through AT-SPI from Debian's own Python to find the controls a person would click.
  openbox
  python3
  python3-pyatspi
  # xwd grabs the screen for the desktop tests' screenshots.
  x11-apps
  x11-utils
  x11-xserver-utils
  xdg-utils
  imagemagick
  # Faces the title themes' font stacks name, for the compositor's titles and thumbnails: Arial,
  # Times New Roman and Courier New (Liberation 2), Arial Narrow (Liberation 1), Roboto Condensed.
  fonts-liberation2
  fonts-liberation
  fonts-roboto-unhinted
  # Text and code recognition: Tesseract 5 with its English data, Leptonica to decode pictures,
  # ZXing-C++ for barcodes; the recognition tests draw their text with DejaVu Sans (ImageMagick)
  # and their QR codes with qrencode.
  libtesseract-dev
  tesseract-ocr-eng
  libleptonica-dev
  libzxing-dev
  fonts-dejavu-core
  qrencode
  # The Wayland capture tests' desktop: a headless sway, PipeWire with its session manager, the
  # desktop portal with its wlroots backend, a window of their own (the xdg-shell protocol, turned
  # into code by wayland-scanner), and grim and wf-recorder, the compositor's own tools, to check
  # that desktop with; python3-gi runs the stand-in portal that sends the cursor as metadata.
  sway
  pipewire
  wireplumber
  xdg-desktop-portal
  xdg-desktop-portal-wlr
  wayland-protocols
  grim
  wf-recorder
  python3-gi
)

# What the benchmarks alone need (install_deps.sh --bench): the load generator and the web
# server that the loopback server is measured against, the text and code readers that
# recognition is measured against, and the screenshot tool that the screenshot command is.
bench_packages=(
  wrk
  nginx
  tesseract-ocr
  zbar-tools
  scrot
)
if [[ "${1:-}" == "--bench" ]]; then
  debian_packages+=("${bench_packages[@]}")
fi

# The interface's build tools (Vite 8) need Node.js 20.19 or newer.
minimum_node_major=20
minimum_node_minor=19

as_root() {
  if [[ $EUID -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "install_deps.sh: installing Debian packages needs root (or sudo)." >&2
    exit 1
  fi
}

install_debian_packages() {
  local missing=() package
  for package in "${debian_packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]]; then
      missing+=("$package")
    fi
  done
  [[ ${#missing[@]} -eq 0 ]] && return
  echo "Installing Debian packages: ${missing[*]}"
  as_root apt-get -qq update
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get -qq install -y --no-install-recommends "${missing[@]}" >/dev/null
}

check_node() {
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "install_deps.sh: Node.js ${minimum_node_major}.${minimum_node_minor} or newer with npm is needed; install it first." >&2
    exit 1
  fi
  local version major minor
  version=$(node -p 'process.versions.node')
  IFS=. read -r major minor _ <<<"$version"
  if ((major < minimum_node_major || (major == minimum_node_major && minor < minimum_node_minor))); then
    echo "install_deps.sh: Node.js $version is too old; ${minimum_node_major}.${minimum_node_minor} or newer is needed." >&2
    exit 1
  fi
}

# npm ci writes node_modules/.package-lock.json, so its age tells whether the lock file changed since.
# Further arguments go to npm ci.
install_npm_packages() {
  local folder=$1
  shift
  [[ -f "$folder/package.json" ]] || return 0
  if [[ ! -f "$folder/node_modules/.package-lock.json" || "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]]; then
    echo "Installing npm packages in $folder/"
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error "$@")
  fi
}

install_debian_packages
check_node
install_npm_packages ui
install_npm_packages e2e
# whisper.cpp's sources, pinned by the lock file; the package's own scripts never run.
install_npm_packages scripts/whisper --ignore-scripts
