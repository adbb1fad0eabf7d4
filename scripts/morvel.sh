#!/usr/bin/env bash
# Sets up, builds and starts Morvel on its embedded database.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMV_BUILD_TESTS=OFF
# Everything: the programs and the templates they open.
cmake --build build-release -j "$(nproc)"

# The program works in its own folder: Error.log, Reports/ and Export/ are made there.
cd build-release/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Morvel runs on a virtual display (xvfb-run) where no window shows; a new database's first administrator password is printed in this terminal; stop Morvel with Ctrl-C." >&2
  exec xvfb-run -a ./Morvel "$@"
fi
exec ./Morvel "$@"
