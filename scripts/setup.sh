#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Installs only what is missing, so a second run is quick.
set -euo pipefail

packages=(
  # build and tests
  cmake ninja-build g++ pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # database: client library, embedded engine, server and its tools
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
  # windows, charts
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev xvfb xauth
  # Qt's own texts in Russian (standard buttons, calendars); the memo's
  # fixed-pitch font (Liberation Mono, metric-compatible with Courier New)
  qt6-translations-l10n fonts-liberation2
  # workbooks and input formats
  libzip-dev zlib1g-dev libpugixml-dev libxlsxwriter-dev
  # password hashes
  libsodium-dev
  # independent readers of produced workbooks, used by the tests
  python3 python3-openpyxl libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
